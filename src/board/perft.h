// Perft: the number of legal move sequences from the position on the board,
// counted with the engine's own generator, which the published counts of
// well-known positions check.
#pragma once

#include <cstdint>
#include <vector>

#include "board/movestack.h"

// Asked now and then during a count (nullptr: never): true cuts the count
// short, and the counts returned are then partial; PERFTCUT says so.
extern bool (*PERFTPOLL)();
extern bool PERFTCUT;

// The leaves of the tree of legal moves ADEPTH plies deep.
std::uint64_t PERFT(int ADEPTH);

// One legal move of the position and the leaves below it.
struct PERFTMOVETYPE {
    MOVETYPE MOVE;
    std::uint64_t COUNT;
};

// PERFT(ADEPTH) by legal move, in the order of generation.
std::vector<PERFTMOVETYPE> PERFTDIVIDE(int ADEPTH);
