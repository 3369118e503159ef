#include "board/game.h"

#include "board/movestack.h"
#include "board/pieces.h"
#include "board/squares.h"
#include "board/state.h"

// clang-format off

// Two border rows above and below and a border column on each side keep
// every knight jump inside 0..119.
const CHECKEDTABLE<PIECETYPE, 0, 119> INITIALPOSITION = {{
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100,   2,   4,   3,   5,   6,   3,   4,   2, 100,   // rank 1
    100,   1,   1,   1,   1,   1,   1,   1,   1, 100,   // rank 2
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,   0,   0,   0,   0,   0,   0,   0,   0, 100,
    100,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 100,   // rank 7
    100,  -2,  -4,  -3,  -5,  -6,  -3,  -4,  -2, 100,   // rank 8
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
    100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
}};

// clang-format on

void INITIALIZE() {
    for (int I = 0; I <= 119; I++) BOARD(I) = INITIALPOSITION(I);
    INITPIECES();
    WKING = E1;
    BKING = E8;
    for (int I = 0; I <= 2; I++) CASTLING(I) = 0;
    for (int I = A1; I <= H8; I++) MOVECONTROL(I) = 0;
    EPFIELD(0) = 0;
    MATERIALTOTAL(0) = 6500;
    MATERIALBALANCE(0) = 0;
    // The root list always starts at the first slot of the move stack.
    STACKLIMIT(0) = 0;
    DEPTH = 0;
    SIDETOMOVE = 1;
}
