#include "search/movepick.h"

#include "board/state.h"

PLYTABLE PICKED;
PLYTABLE PICKABLE;
CHECKEDTABLE<std::int16_t, 0, STACKLAST> PICKORDER;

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
        std::int16_t* const ORDER = PICKORDER.RUN(FIRST, LAST);
        if (OUT == 1) {
            // Insertion in slot order, behind every score that is not lower.
            int COUNT = 1;
            for (int I = 0; I <= LAST - FIRST; I++) {
                const int SCORE = LIST[I].VALUE;
                if (SCORE <= HANDEDOUT) continue;
                int J = COUNT++;
                while (J > 1 && LIST[ORDER[J - 1]].VALUE < SCORE) {
                    ORDER[J] = ORDER[J - 1];
                    J--;
                }
                ORDER[J] = WRAP16(I);
            }
            PICKABLE(DEPTH) = WRAP16(COUNT);
        }
        if (OUT >= PICKABLE(DEPTH)) return -1;
        BEST = ORDER[OUT];
    }
    OUT = WRAP16(OUT + 1);
    LIST[BEST].VALUE = HANDEDOUT;
    return WRAP16(FIRST + BEST);
}
