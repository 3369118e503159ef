// The root of the search: decides and plays the engine's move, and says how
// it came to it. The front ends announce the outcome in their protocol.
#pragma once

#include <cstdint>

#include "board/movestack.h"
#include "search/alphabeta.h"

// The nominal search depth of the XBoard program: the number of iterations
// of its deepening.
constexpr std::int16_t MINDEPTH = 4;

// The deepest nominal depth whose lines fit the per-ply tables. A line of
// depth D may be extended up to ply D + EXTENSIONROOM + 1 (a check at the
// ceiling still counts), the capture search then goes on while DISTANCE is
// DEEPESTCAPTURES or more, and the nodes just below it only assess: they
// must stand at MAXPLY at the most, so that the cut at the end of the
// tables never decides anything.
constexpr std::int16_t DEEPESTDEPTH = MAXPLY - (EXTENSIONROOM + 1) + DEEPESTCAPTURES - 1;
static_assert(DEEPESTDEPTH >= MINDEPTH);

// How a decision ended.
enum DECISIONKINDTYPE : std::int16_t {
    MOVEPLAYED,      // a move was made for the game
    KINGCAPTURABLE,  // the side to move could capture the enemy king: nothing searched
    NOMOVECHECKED,   // no legal move, in check: checkmated
    NOMOVE,          // no legal move, not in check: stalemate
};

// What one iteration of the deepening left behind.
struct ITERATIONTYPE {
    std::int16_t DISTANCE;        // its nominal depth, 1..DEEPESTDEPTH
    std::int16_t VALUE;           // the best root move's value, the engine's view
    std::uint64_t NODES;          // calls of ALPHABETA since the decision began
    std::uint64_t MICROSECONDS;   // time since the decision began
    FROMTOTYPE LINE[MAXPLY + 1];  // the main line, ended by a FROMFIELD of 0
};

struct DECISIONTYPE {
    DECISIONKINDTYPE KIND;
    MOVETYPE MOVE;        // the move played, for MOVEPLAYED
    std::int16_t VALUE;   // the engine's value of it
    std::uint64_t NODES;  // calls of ALPHABETA for the whole decision
    std::int16_t ITERATIONS;
    ITERATIONTYPE REPORT[DEEPESTDEPTH];  // the first ITERATIONS entries
};

// Searches the root moves in iterations of one to ADEPTH plies (1 to
// DEEPESTDEPTH) and plays the best one for the game (DEPTH 1, the opponent
// to move). Without a legal move, or when the enemy king could be
// captured, it plays nothing.
DECISIONTYPE DECIDEMOVE(std::int16_t ADEPTH);

// Wipes the search's memory between decisions (main line, killers,
// mobility), which the engine itself never clears, so that a decision does
// not depend on the ones before it: for the bench and the tests.
void CLEARSEARCHMEMORY();
