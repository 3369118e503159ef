// The static assessment of the position on the board.
#pragma once

#include <cstdint>

#include "board/pieces.h"

// 1 when the side last assessed is in check, else 0; an assessment that finds
// the enemy king capturable leaves it as it was.
extern std::int16_t INCHECK;

// The value of the position for SIDE, which must be the side to move:
// KINGCAPTURED(DEPTH) when SIDE can capture the enemy king (INCHECK then
// keeps its value); otherwise material plus position, and INCHECK tells
// whether SIDE is in check. AALPHA and ABETA only allow the early exit on
// material.
SCORETYPE ASSESSPOSITION(SCORETYPE AALPHA, SCORETYPE ABETA, SIDETYPE SIDE);

// ---- Terms shared with the tests' plain assessment ------------------------------------

// A / 16 rounded to the nearest integer, an exact half to the even
// neighbour, in integers so that every build rounds alike.
int ROUNDSIXTEENTHS(int A);

// The safety of the king of side ASIDE on AFIELD while much material is
// left, for its own side: a king that lost its castling without castling, a
// central king, the pawn shield, and enemy rooks on open files near it.
// AFILEPAWNS and AFILEROOKS are the per-file counts, files 0..9.
int KINGSAFETY(int ASIDE, int AFIELD, const BOTHCOLOURTYPES* AFILEPAWNS, const BOTHCOLOURTYPES* AFILEROOKS);
