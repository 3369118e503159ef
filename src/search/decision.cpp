#include "search/decision.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "pelvorn.h"
#include "protocol/notation.h"
#include "search/alphabeta.h"

namespace {

// Searches root move AMOVE with the window ALPHA..BETA, from the engine's view.
std::int16_t SEARCHROOTMOVE(std::int16_t AMOVE, std::int16_t ALPHA, std::int16_t BETA, std::int16_t ADISTANCE) {
    PERFORMMOVE(AMOVE);
    const std::int16_t VALUE = WRAP16(-ALPHABETA(WRAP16(-BETA), WRAP16(-ALPHA), WRAP16(ADISTANCE - 1)));
    TAKEBACKMOVE(AMOVE);
    return VALUE;
}

// A new best move goes to slot 0; the moves before it move up one, in order.
void MOVETOFRONT(std::int16_t ASLOT) {
    const MOVETYPE SAVED = MOVESTACK(ASLOT);
    for (int J = ASLOT; J >= 1; J--) MOVESTACK(J) = MOVESTACK(J - 1);
    MOVESTACK(0) = SAVED;
}

}  // namespace

void COMPUTERMOVE() {
    // Step 1. The position on the board becomes the root.
    INITGAMETREE();

    // Step 2. If the engine could take the enemy king, the game is already over.
    std::int16_t VALUE = ASSESSPOSITION(-32000, 32000, SIDETOMOVE);
    if (VALUE == 32000) {
        SEND("# Checkmate!");
        return;
    }
    const std::int16_t CHECK = INCHECK;

    // Step 3. The root moves, generated once; only move-to-front reorders them.
    GENERATEMOVES(1);

    // Step 4. Iterative deepening: a full window first, then an aspiration
    // window around the last value; the first move sets the bar, the later
    // ones try to beat it with a null window.
    std::int16_t LALPHA = -32000;
    std::int16_t LBETA = 32000;
    for (std::int16_t DISTANCE = 1; DISTANCE <= MINDEPTH; DISTANCE++) {
        if (DISTANCE > 1) {
            LBETA = WRAP16(LALPHA + 100);
            LALPHA = WRAP16(LALPHA - 100);
        }
        MAXEXTENSION = WRAP16(DISTANCE + 3);
        for (std::int16_t I = 0; I <= STACKLIMIT(1) - 1; I++) {
            VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
            if (I == 0) {
                if (VALUE < LALPHA) {
                    LALPHA = -32000;
                    LBETA = VALUE;
                    VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                } else if (VALUE >= LBETA) {
                    LALPHA = VALUE;
                    LBETA = 32000;
                    VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                }
                LALPHA = VALUE;
                LBETA = WRAP16(VALUE + 1);
                COPYMAINVARIANT(0);
            } else if (VALUE > LALPHA) {
                const std::int16_t BESTVALUE = LALPHA;
                LALPHA = VALUE;
                LBETA = 32000;
                VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                if (VALUE > BESTVALUE) {
                    LALPHA = VALUE;
                    LBETA = WRAP16(VALUE + 1);
                    COPYMAINVARIANT(I);
                    MOVETOFRONT(I);
                }
            }
        }
    }

    // Step 5. Every root move lets the engine's king be captured: no legal move.
    if (LALPHA < -31998) {
        SEND(CHECK == 1 ? "# Congratulations: Pelvorn is checkmated!" : "# Stalemate!");
        return;
    }

    // Step 6. Play the best move and send it, with a mate in sight.
    PERFORMMOVE(0);
    const MOVETYPE& MOVE = MOVESTACK(0);
    std::string LMOVE = FIELDNOTATION(MOVE.FROMFIELD) + FIELDNOTATION(MOVE.TOFIELD);
    if (MOVE.PROMOTEDPIECE != 0)
        LMOVE += static_cast<char>(std::tolower(static_cast<unsigned char>(FIGSYMBOL(MOVE.PROMOTEDPIECE))));
    SEND("move " + LMOVE);
    if (LALPHA >= 31990)
        SEND("# I checkmate in " + std::to_string((31998 - LALPHA) / 2) + " moves.");
    else if (LALPHA <= -31990)
        SEND("# I'm checkmated in " + std::to_string((LALPHA + 31999) / 2) + " moves.");
}
