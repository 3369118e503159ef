// How the search hands out the moves of a ply, best ordering score first.
#pragma once

#include <cstdint>

#include "board/movestack.h"

// The hand-out of ply d's list: PICKED(d) of its moves are out. After the
// first, the rest are put in order once: PICKORDER(STACKLIMIT(d) + k) holds
// the k-th move to hand out, for k from 1 below PICKABLE(d), as a key of its
// score and its place in the list.
extern PLYTABLE PICKED;
extern PLYTABLE PICKABLE;
extern CHECKEDTABLE<std::int32_t, 0, STACKLAST> PICKORDER;

// The list of ply DEPTH has just been generated: none of it is out yet.
inline void STARTHANDOUT() { PICKED(DEPTH) = 0; }

// The move of the current ply's list with the highest ordering score (the
// lowest slot among equals), marked HANDEDOUT; -1 when none is left. Moves
// that score HANDEDOUT or lower are never handed out.
std::int16_t NEXTBESTMOVE();
