// A new game: the start position and the reset of the game's tables. It sits
// above the rest of the board, since a reset writes the board, its derived
// state and the root of the move stack.
#pragma once

#include <cstdint>

#include "board/table.h"
#include "board/types.h"

// The start position on the 10 x 12 board, border included.
extern const CHECKEDTABLE<PIECETYPE, 0, 119> INITIALPOSITION;

// Start position, white to move. Resets only the game: the move stack, the
// search's ordering memory and the scratch per-ply entries keep what the
// previous game left. Which side the engine plays is the front end's.
void INITIALIZE();
