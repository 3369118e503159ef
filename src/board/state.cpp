#include "board/state.h"

CHECKEDTABLE<PIECETYPE, 0, 119> BOARD;
SQUARETYPE WKING;
SQUARETYPE BKING;
SIDETYPE SIDETOMOVE;
std::int16_t DEPTH;

PLYTABLE EPFIELD;
PLYTABLE MATERIALBALANCE;
PLYTABLE MATERIALTOTAL;
PLYTABLE TOFIELD;

CHECKEDTABLE<std::int16_t, 0, 98> MOVECONTROL;
CHECKEDTABLE<std::int16_t, 0, 2> CASTLING;

// clang-format off

// Directions as steps of the square index. 0..3 diagonals, 4..7 orthogonals,
// 8..15 knight jumps. The order is the order in which a piece's moves are
// generated, and the attack test tells sliders apart by the ray's index.
const CHECKEDTABLE<std::int16_t, 0, 15> OFFSET = {{
    -9, -11, 9, 11,             // down-right, down-left, up-left, up-right
    -1, 10, 1, -10,             // left, up, right, down
    19, 21, 12, -8, -19, -21, -12, 8,
}};

// Which OFFSET entries each kind moves along. The pawn's empty range keeps
// the attack test from ever taking a pawn for a slider.
const CHECKEDTABLE<PIECEOFFSETTYPE, 0, 6> FIGOFFSET = {{
    {0, 0, 0},     // empty, unused
    {-1, -1, 0},   // pawn: own rules
    {4, 7, 1},     // rook
    {0, 3, 1},     // bishop
    {8, 15, 0},    // knight
    {0, 7, 1},     // queen
    {0, 7, 0},     // king
}};

const CHECKEDTABLE<char, 0, 6> FIGSYMBOL = {{'.', 'P', 'R', 'B', 'N', 'Q', 'K'}};

// Material in hundredths of a pawn; the bishop is worth a little more than the knight.
const CHECKEDTABLE<SCORETYPE, 0, 6> PIECEMATERIAL = {{0, 100, 500, 350, 325, 900, 0}};

// Centrality per square, for the mobility count and the assessment. Every
// entry is even, so halving it is exact.
const CHECKEDTABLE<std::int16_t, 0, 98> CENTERTABLE = {{
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,  4,  0,  8, 12, 12,  8,  0,  4,  0,     // rank 1
    0,  4,  8, 12, 16, 16, 12,  8,  4,  0,
    0,  8, 12, 16, 20, 20, 16, 12,  8,  0,
    0, 12, 16, 20, 24, 24, 20, 16, 12,  0,
    0, 12, 16, 20, 24, 24, 20, 16, 12,  0,
    0,  8, 12, 16, 20, 20, 16, 12,  8,  0,
    0,  4,  8, 12, 16, 16, 12,  8,  4,  0,
    0,  4,  0,  8, 12, 12,  8,  0,  4,         // rank 8
}};

// clang-format on
