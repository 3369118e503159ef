#include "search/decision.h"

#include <chrono>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/scores.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "search/alphabeta.h"

namespace {

// Searches root move AMOVE with the window ALPHA..BETA, from the engine's view.
SCORETYPE SEARCHROOTMOVE(std::int16_t AMOVE, SCORETYPE ALPHA, SCORETYPE BETA, std::int16_t ADISTANCE) {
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

// The main line as the root recorded it, up to its end marker.
void COPYLINE(FROMTOTYPE (&ALINE)[MAXPLY + 1]) {
    for (int I = 0; I <= MAXPLY; I++) {
        ALINE[I] = MVAR(0)(I);
        if (ALINE[I].FROMFIELD == 0) return;
    }
}

}  // namespace

DECISIONTYPE DECIDEMOVE() {
    DECISIONTYPE DECISION{};
    const auto START = std::chrono::steady_clock::now();
    const std::uint64_t NODESBEFORE = NODES;

    // Step 1. The position on the board becomes the root.
    INITGAMETREE();

    // Step 2. If the engine could take the enemy king, the game is already over.
    std::int16_t VALUE = ASSESSPOSITION(-NOBOUND, NOBOUND, SIDETOMOVE);
    if (VALUE == KINGCAPTURED(0)) {
        DECISION.KIND = KINGCAPTURABLE;
        DECISION.VALUE = VALUE;
        return DECISION;
    }
    const std::int16_t CHECK = INCHECK;

    // Step 3. The root moves, generated once; only move-to-front reorders them.
    GENERATEMOVES(1);

    // Step 4. Iterative deepening: a full window first, then an aspiration
    // window around the last value; the first move sets the bar, the later
    // ones try to beat it with a null window.
    std::int16_t LALPHA = -NOBOUND;
    std::int16_t LBETA = NOBOUND;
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
                    LALPHA = -NOBOUND;
                    LBETA = VALUE;
                    VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                } else if (VALUE >= LBETA) {
                    LALPHA = VALUE;
                    LBETA = NOBOUND;
                    VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                }
                LALPHA = VALUE;
                LBETA = WRAP16(VALUE + 1);
                COPYMAINVARIANT(0);
            } else if (VALUE > LALPHA) {
                const std::int16_t BESTVALUE = LALPHA;
                LALPHA = VALUE;
                LBETA = NOBOUND;
                VALUE = SEARCHROOTMOVE(I, LALPHA, LBETA, DISTANCE);
                if (VALUE > BESTVALUE) {
                    LALPHA = VALUE;
                    LBETA = WRAP16(VALUE + 1);
                    COPYMAINVARIANT(I);
                    MOVETOFRONT(I);
                }
            }
        }
        ITERATIONTYPE& REPORT = DECISION.REPORT[DECISION.ITERATIONS++];
        REPORT.DISTANCE = DISTANCE;
        REPORT.VALUE = LALPHA;
        REPORT.NODES = NODES - NODESBEFORE;
        REPORT.MICROSECONDS = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - START).count());
        COPYLINE(REPORT.LINE);
    }
    DECISION.VALUE = LALPHA;
    DECISION.NODES = NODES - NODESBEFORE;

    // Step 5. Every root move lets the engine's king be captured at ply 1
    // (or there is none): no legal move.
    if (LALPHA <= -KINGCAPTURED(1)) {
        DECISION.KIND = CHECK == 1 ? NOMOVECHECKED : NOMOVE;
        return DECISION;
    }

    // Step 6. Play the best move for the game.
    PERFORMMOVE(0);
    DECISION.KIND = MOVEPLAYED;
    DECISION.MOVE = MOVESTACK(0);
    return DECISION;
}

void CLEARSEARCHMEMORY() {
    MVAR = {};
    KILLERTAB = {};
    CLEARMOBILITY();
}
