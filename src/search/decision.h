// The root of the search: decides and plays the engine's move, and says how
// it came to it. The front ends announce the outcome in their protocol.
#pragma once

#include <cstdint>
#include <vector>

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
    MOVETYPE BEST;                // its first move, promotion piece and all
};

struct DECISIONTYPE {
    DECISIONKINDTYPE KIND;
    MOVETYPE MOVE;        // the move played, for MOVEPLAYED
    std::int16_t VALUE;   // the engine's value of it
    std::uint64_t NODES;  // calls of ALPHABETA for the whole decision
    std::int16_t ITERATIONS;
    ITERATIONTYPE REPORT[DEEPESTDEPTH];  // the first ITERATIONS entries
};

// What may end a decision before its last iteration, and who hears of
// each iteration. The zero value bounds nothing: the decision is then the
// same whatever the machine.
struct LIMITSTYPE {
    std::uint64_t NODES;          // calls of ALPHABETA; 0: no limit
    std::uint64_t MICROSECONDS;   // the search ends there; 0: no limit
    std::uint64_t STARTBEFORE;    // no iteration starts after this many microseconds; 0: no limit
    // Only these root moves (their squares and promotion piece) are
    // searched; empty: all of them.
    std::vector<MOVETYPE> ROOTMOVES;
    // Called after each finished iteration, before the next begins.
    void (*ONITERATION)(const ITERATIONTYPE& AREPORT);
};

// Searches the root moves in iterations of one to ADEPTH plies (1 to
// DEEPESTDEPTH) and plays the best one for the game (DEPTH 1, the opponent
// to move). Without a legal move, or when the enemy king could be
// captured, it plays nothing. The first iteration always ends; a limit, or
// the front end's stop (STOPPOLL), may end a later one, which is then
// discarded: the move played is the best of the deepest finished iteration.
DECISIONTYPE DECIDEMOVE(std::int16_t ADEPTH, const LIMITSTYPE& ALIMITS);
DECISIONTYPE DECIDEMOVE(std::int16_t ADEPTH);

// Wipes the search's memory between decisions (main line, killers,
// mobility), which the engine itself never clears, so that a decision does
// not depend on the ones before it: for the bench and the tests.
void CLEARSEARCHMEMORY();
