// Perft: the number of legal move sequences from the position on the board,
// counted with the engine's own generator, which the published counts of
// well-known positions check.
#pragma once

#include <cstdint>
#include <vector>

#include "board/movestack.h"

// The leaves of the tree of legal moves ADEPTH plies deep.
std::uint64_t PERFT(int ADEPTH);

// One legal move of the position and the leaves below it.
struct PERFTMOVETYPE {
    MOVETYPE MOVE;
    std::uint64_t COUNT;
};

// PERFT(ADEPTH) by legal move, in the order of generation.
std::vector<PERFTMOVETYPE> PERFTDIVIDE(int ADEPTH);
