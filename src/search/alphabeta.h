// The fail-soft negamax alpha-beta search below the root.
#pragma once

#include <cstdint>

#include "board/types.h"

// Calls of ALPHABETA since the program started; the bench's signature.
extern std::uint64_t NODES;

// Ceiling on the ply up to which the current iteration may extend a line;
// the move decision sets it before each iteration.
extern std::int16_t MAXEXTENSION;

// The value of the position on the board for the side to move, searched
// DISTANCE plies deep (0 or less: captures only) with the window
// AALPHA..ABETA. Leaves the board, DEPTH and SIDETOMOVE as it found them.
SCORETYPE ALPHABETA(SCORETYPE AALPHA, SCORETYPE ABETA, std::int16_t DISTANCE);

// Makes the move in slot CURRMOVE the head of row DEPTH of MVAR, followed by
// the line in row DEPTH + 1, end marker included.
void COPYMAINVARIANT(std::int16_t CURRMOVE);
