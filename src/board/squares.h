// Names for the squares of the 10 x 12 board and for the ranks that the
// rules of each side single out.
#pragma once

#include "board/types.h"

// ---- Squares ------------------------------------------------------------------
// 10 x (rank + 1) + file, files a..h = 1..8: +10 is a rank up, +1 a file right.

// clang-format off
enum SQUARENAME : SQUARETYPE {
    A1 = 21, B1, C1, D1, E1, F1, G1, H1,
    A2 = 31, B2, C2, D2, E2, F2, G2, H2,
    A3 = 41, B3, C3, D3, E3, F3, G3, H3,
    A4 = 51, B4, C4, D4, E4, F4, G4, H4,
    A5 = 61, B5, C5, D5, E5, F5, G5, H5,
    A6 = 71, B6, C6, D6, E6, F6, G6, H6,
    A7 = 81, B7, C7, D7, E7, F7, G7, H7,
    A8 = 91, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

// One rank up, one rank towards black.
constexpr int RANKSTEP = 10;

// ---- Ranks of each side ---------------------------------------------------------
// ASIDE is 1 for white, -1 for black.

// What to add to a square of white's first rank to reach the same file on
// the side's own home rank: E1 + HOMERANK(-1) is e8.
constexpr int HOMERANK(int ASIDE) { return ASIDE == 1 ? 0 : A8 - A1; }

// AFIELD lies on the side's own seventh or eighth rank. A pawn there
// promotes with its next step.
constexpr bool PASTSIXTHRANK(int ASIDE, int AFIELD) { return ASIDE == 1 ? AFIELD >= A7 : AFIELD <= H2; }

// AFIELD lies on the side's own first or second rank. A pawn there may still
// step two squares.
constexpr bool BEFORETHIRDRANK(int ASIDE, int AFIELD) { return ASIDE == 1 ? AFIELD <= H2 : AFIELD >= A7; }
