#include "search/stop.h"

#include <algorithm>

BUDGETTYPE BUDGET{};
std::uint64_t BUDGETSTART = 0;
bool (*STOPPOLL)() = nullptr;
std::uint64_t NEXTPOLL = POLLINTERVAL;
bool STOPARMED = false;
bool STOPPED = false;

namespace {

// The next look: POLLINTERVAL nodes on, or sooner where the node budget ends.
void SETNEXTPOLL(std::uint64_t ANODES) {
    NEXTPOLL = ANODES + POLLINTERVAL;
    if (BUDGET.NODES != 0 && BUDGETSTART + BUDGET.NODES > ANODES)
        NEXTPOLL = std::min(NEXTPOLL, BUDGETSTART + BUDGET.NODES);
}

}  // namespace

void STARTPOLLING(const BUDGETTYPE& ABUDGET, std::uint64_t ANODES) {
    BUDGET = ABUDGET;
    BUDGETSTART = ANODES;
    STOPARMED = false;
    STOPPED = false;
    SETNEXTPOLL(ANODES);
}

bool POLLSTOP(std::uint64_t ANODES) {
    if (STOPPED) return true;
    SETNEXTPOLL(ANODES);
    // The front end is asked even before the first iteration is done, so
    // that it answers "isready" at once; its "stop" waits for STOPARMED.
    const bool ASKED = STOPPOLL != nullptr && STOPPOLL();
    if (!STOPARMED) return false;
    const bool SPENT = (BUDGET.NODES != 0 && ANODES - BUDGETSTART >= BUDGET.NODES) ||
                       (BUDGET.TIMED && std::chrono::steady_clock::now() >= BUDGET.DEADLINE);
    if (!ASKED && !SPENT) return false;
    STOPPED = true;
    NEXTPOLL = 0;
    return true;
}
