// Ending a search before its last iteration: a budget of nodes or time, or
// the front end's word (the GUI's "stop"). The search looks at them only
// every POLLINTERVAL nodes, so that a search that is never stopped costs
// one compare per node and finds the same nodes.
#pragma once

#include <chrono>
#include <cstdint>

// Nodes between two looks.
constexpr std::uint64_t POLLINTERVAL = 1024;

// What may end the decision in progress early; the decision sets it from
// its limits. A zero NODES or an unset DEADLINE is no limit.
struct BUDGETTYPE {
    std::uint64_t NODES;  // calls of ALPHABETA for the whole decision
    std::chrono::steady_clock::time_point DEADLINE;
    bool TIMED;           // DEADLINE holds
};
extern BUDGETTYPE BUDGET;
// NODES when the decision began.
extern std::uint64_t BUDGETSTART;

// The front end's look at its input during a search or a count: true when
// it must end. Asked at every look; nullptr asks nothing.
extern bool (*STOPPOLL)();

// The value of NODES at the next look; 0 once the search is stopping, so
// that every node after it returns at once.
extern std::uint64_t NEXTPOLL;
// Whether stopping is allowed yet: not before the first iteration is done.
extern bool STOPARMED;
// Set at the look that stops the search; the decision then discards the
// iteration it was in.
extern bool STOPPED;

// Starts the looks for a decision with this budget, STOPPED cleared; ANODES
// is the search's node count (NODES) at the start.
void STARTPOLLING(const BUDGETTYPE& ABUDGET, std::uint64_t ANODES);

// The look itself, when the node count ANODES reaches NEXTPOLL: true when
// the search must end. The count is handed down, since the search sits above.
[[gnu::noinline, gnu::cold]] bool POLLSTOP(std::uint64_t ANODES);
