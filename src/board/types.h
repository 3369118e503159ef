// Names for what a 16-bit number of the engine is. Each is the signed 16-bit
// integer the engine counts in; the name only tells the reader what the
// value stands for, and converts freely.
#pragma once

#include <cstdint>

// A square of the 10 x 12 board, 10 x (rank + 1) + file: a1 = 21 .. h8 = 98
// (board/squares.h); 0 where a record names none.
using SQUARETYPE = std::int16_t;

// A piece code: 0 empty, 1 pawn, 2 rook, 3 bishop, 4 knight, 5 queen, 6 king,
// positive for white, negative for black, 100 a border square; or a kind
// alone, 1..6.
using PIECETYPE = std::int16_t;

// A side: 1 white, -1 black.
using SIDETYPE = std::int16_t;

// A value in hundredths of a pawn, from the view of the side to move at its
// ply, with the special values of board/scores.h.
using SCORETYPE = std::int16_t;
