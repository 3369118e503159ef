#include "search/alphabeta.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "board/scores.h"
#include "evaluation/assessment.h"
#include "search/movepick.h"
#include "search/ordering.h"
#ifdef PELVORN_VERIFY
#include "board/verify.h"
#endif

std::uint64_t NODES = 0;
std::int16_t MAXEXTENSION;

namespace {

// The capture search goes on while DISTANCE is this or more: six plies below
// the nominal depth at the most.
constexpr int DEEPESTCAPTURES = -5;

// How far outside the window a recapture may leave the static value and
// still be extended.
constexpr int RECAPTUREMARGIN = 150;

}  // namespace

void COPYMAINVARIANT(std::int16_t CURRMOVE) {
    MVAR(DEPTH)(DEPTH) = {MOVESTACK(CURRMOVE).FROMFIELD, MOVESTACK(CURRMOVE).TOFIELD};
    for (int I = 1;; I++) {
        const FROMTOTYPE ENTRY = MVAR(DEPTH + 1)(DEPTH + I);
        MVAR(DEPTH)(DEPTH + I) = ENTRY;
        if (ENTRY.FROMFIELD == 0) break;
    }
}

[[gnu::flatten]] SCORETYPE ALPHABETA(SCORETYPE AALPHA, SCORETYPE ABETA, std::int16_t DISTANCE) {
    NODES++;

#ifdef PELVORN_VERIFY
    VERIFYNODE(AALPHA, ABETA);
#endif

    // Step 1. The line of this ply stays empty until a move earns a place in it.
    MVAR(DEPTH)(DEPTH).FROMFIELD = 0;

    // Step 2. Static value with this node's window, and whether we stand in check.
    std::int16_t VALUE = ASSESSPOSITION(AALPHA, ABETA, SIDETOMOVE);
    const std::int16_t CHECK = INCHECK;

    // Step 3. One more ply for a check, or for a recapture on the square the
    // opponent just took on while the value stays near the window. The sums
    // are compared in int, so nothing wraps.
    const bool CHECKEXTENSION = CHECK == 1 && DEPTH + DISTANCE <= MAXEXTENSION;
    const bool RECAPTUREEXTENSION = DEPTH >= 2 && DEPTH + DISTANCE < MAXEXTENSION &&
                                    TOFIELD(DEPTH) == TOFIELD(DEPTH - 1) && AALPHA - RECAPTUREMARGIN <= VALUE &&
                                    VALUE <= ABETA + RECAPTUREMARGIN;
    if (CHECKEXTENSION || RECAPTUREEXTENSION) DISTANCE = WRAP16(DISTANCE + 1);

    // Step 4. Leaves: the capture search's floor, an illegal previous move,
    // the end of the per-ply tables.
    if (DISTANCE < DEEPESTCAPTURES || VALUE == KINGCAPTURED(DEPTH) || DEPTH >= MAXPLY) return VALUE;

    // Step 5. Stand pat in the capture search, and one ply before it when not in check.
    if (VALUE >= ABETA && DISTANCE + CHECK <= 1) return VALUE;

    // Step 6. Moves: all of them in full width, captures and promotions below.
    GENERATEMOVES(DISTANCE);
    STARTHANDOUT();
    const bool FULLWIDTH = DISTANCE > 0;
    // A side without a single move is checkmated or stalemated, not worse
    // off than mated.
    if (FULLWIDTH && STACKLIMIT(DEPTH + 1) == STACKLIMIT(DEPTH)) return CHECK == 1 ? MATED(DEPTH) : 0;

    // Step 7. In the capture search the side to move may stand on the static value.
    std::int16_t BESTVALUE = FULLWIDTH ? -NOBOUND : VALUE;

    // Step 8. Best first; equal values never replace.
    std::int16_t I = NEXTBESTMOVE();
    while (I >= 0) {
        PERFORMMOVE(I);
        VALUE = WRAP16(-ALPHABETA(WRAP16(-ABETA), WRAP16(-AALPHA), WRAP16(DISTANCE - 1)));
        TAKEBACKMOVE(I);
        if (VALUE > BESTVALUE) {
            BESTVALUE = VALUE;
            if (VALUE >= ABETA) {
                if (FULLWIDTH) COPYMAINVARIANT(I);
                break;
            }
            if (VALUE > AALPHA) {
                if (FULLWIDTH) COPYMAINVARIANT(I);
                AALPHA = VALUE;
            }
        }
        I = NEXTBESTMOVE();
    }

    // Step 9. The move that cut off becomes the first killer of this ply.
    if (VALUE >= ABETA && I >= 0) {
        KILLERTAB(DEPTH).KILLER2 = KILLERTAB(DEPTH).KILLER1;
        KILLERTAB(DEPTH).KILLER1 = {MOVESTACK(I).FROMFIELD, MOVESTACK(I).TOFIELD};
    }

    // Step 10. Every move let the king be captured: mate when in check, else stalemate.
    if (BESTVALUE == MATED(DEPTH) && CHECK == 0) return 0;
    return BESTVALUE;
}
