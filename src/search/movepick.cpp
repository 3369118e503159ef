#include "search/movepick.h"

#include "board/state.h"

PLYTABLE PICKED;
PLYTABLE PICKABLE;
CHECKEDTABLE<std::int32_t, 0, STACKLAST> PICKORDER;

namespace {

// A score and a place in the list as one key, the higher key the move to
// hand out first: the higher score, and among equal ones the lower place.
// A list has fewer than 65536 places.
constexpr std::int32_t PICKKEY(int ASCORE, int APLACE) { return ASCORE * 65536 + (65535 - APLACE); }
constexpr int PICKPLACE(std::int32_t AKEY) { return 65535 - (AKEY & 65535); }

}  // namespace

// The moves come out in descending order of score, the lower slot first
// among equals, as repeated scans would hand them out. The first is found by
// a scan; most nodes need no other, since the first move so often cuts off.
// The second call puts the rest in that order once, and the calls after it
// just read it. Each move handed out is marked HANDEDOUT, as a scan needs.
std::int16_t NEXTBESTMOVE() {
    const int FIRST = STACKLIMIT(DEPTH), LAST = STACKLIMIT(DEPTH + 1) - 1;
    MOVETYPE* const LIST = MOVESTACK.RUN(FIRST, LAST);
    std::int16_t& OUT = PICKED(DEPTH);
    int BEST = -1;
    if (OUT == 0) {
        int BESTSCORE = HANDEDOUT;
        for (int I = 0; I <= LAST - FIRST; I++) {
            if (LIST[I].VALUE > BESTSCORE) {
                BESTSCORE = LIST[I].VALUE;
                BEST = I;
            }
        }
        if (BEST < 0) return -1;
    } else {
        std::int32_t* const ORDER = PICKORDER.RUN(FIRST, LAST);
        if (OUT == 1) {
            // Insertion in slot order, behind every score that is not lower,
            // of keys that hold the score above the place in the list, so
            // that one compare orders two moves.
            int COUNT = 1;
            for (int I = 0; I <= LAST - FIRST; I++) {
                const int SCORE = LIST[I].VALUE;
                if (SCORE <= HANDEDOUT) continue;
                const std::int32_t KEY = PICKKEY(SCORE, I);
                int J = COUNT++;
                while (J > 1 && ORDER[J - 1] < KEY) {
                    ORDER[J] = ORDER[J - 1];
                    J--;
                }
                ORDER[J] = KEY;
            }
            PICKABLE(DEPTH) = WRAP16(COUNT);
        }
        if (OUT >= PICKABLE(DEPTH)) return -1;
        BEST = PICKPLACE(ORDER[OUT]);
    }
    OUT = WRAP16(OUT + 1);
    LIST[BEST].VALUE = HANDEDOUT;
    return WRAP16(FIRST + BEST);
}
