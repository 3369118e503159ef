// The root of the search: decides and plays the engine's move, and says how
// it came to it. The front ends announce the outcome in their protocol.
#pragma once

#include <cstdint>

#include "board/movestack.h"
#include "search/ordering.h"

// The nominal search depth: the number of iterations of the deepening.
constexpr std::int16_t MINDEPTH = 4;

// How a decision ended.
enum DECISIONKINDTYPE : std::int16_t {
    MOVEPLAYED,      // a move was made for the game
    KINGCAPTURABLE,  // the side to move could capture the enemy king: nothing searched
    NOMOVECHECKED,   // no legal move, in check: checkmated
    NOMOVE,          // no legal move, not in check: stalemate
};

// What one iteration of the deepening left behind.
struct ITERATIONTYPE {
    std::int16_t DISTANCE;        // its nominal depth, 1..MINDEPTH
    SCORETYPE VALUE;              // the best root move's value, the engine's view
    std::uint64_t NODES;          // calls of ALPHABETA since the decision began
    std::uint64_t MICROSECONDS;   // time since the decision began
    FROMTOTYPE LINE[MAXPLY + 1];  // the main line, ended by a FROMFIELD of 0
};

struct DECISIONTYPE {
    DECISIONKINDTYPE KIND;
    MOVETYPE MOVE;        // the move played, for MOVEPLAYED
    SCORETYPE VALUE;      // the engine's value of it
    std::uint64_t NODES;  // calls of ALPHABETA for the whole decision
    std::int16_t ITERATIONS;
    ITERATIONTYPE REPORT[MINDEPTH];  // the first ITERATIONS entries
};

// Searches the root moves in iterations of one to MINDEPTH plies and plays
// the best one for the game (DEPTH 1, the opponent to move). Without a
// legal move, or when the enemy king could be captured, it plays nothing.
DECISIONTYPE DECIDEMOVE();

// Wipes the search's memory between decisions (main line, killers,
// mobility), which the engine itself never clears, so that a decision does
// not depend on the ones before it: for the bench and the tests.
void CLEARSEARCHMEMORY();
