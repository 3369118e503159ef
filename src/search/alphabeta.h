// The fail-soft negamax alpha-beta search below the root.
#pragma once

#include <cstdint>

// Calls of ALPHABETA since the program started; the bench's signature.
extern std::uint64_t NODES;

// Ceiling on the ply up to which the current iteration may extend a line;
// the move decision sets it before each iteration, EXTENSIONROOM plies
// beyond the iteration's nominal depth.
extern std::int16_t MAXEXTENSION;
constexpr int EXTENSIONROOM = 3;

// The capture search goes on while DISTANCE is this or more: six plies below
// the nominal depth at the most.
constexpr int DEEPESTCAPTURES = -5;

// The value of the position on the board for the side to move, searched
// DISTANCE plies deep (0 or less: captures only) with the window
// AALPHA..ABETA. Leaves the board, DEPTH and SIDETOMOVE as it found them.
std::int16_t ALPHABETA(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t DISTANCE);

// Makes the move in slot CURRMOVE the head of row DEPTH of MVAR, followed by
// the line in row DEPTH + 1, end marker included.
void COPYMAINVARIANT(std::int16_t CURRMOVE);
