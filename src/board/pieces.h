// The pieces as square sets: for every piece code the set of squares it
// stands on, kept beside BOARD so that generation, the attack test and the
// assessment visit pieces instead of squares.
#pragma once

#include <cstdint>

#include "board/geometry.h"
#include "board/state.h"

// ---- The sets -------------------------------------------------------------------
// Derived from BOARD and nothing else: PIECEBITS(c) holds exactly the
// squares where BOARD holds c, SIDEBITS(s + 1) those of side s's pieces.
// On the search's path only the routines below write them, and BOARD.

extern CHECKEDTABLE<SQUARESET, -KING, KING> PIECEBITS;  // entry 0 unused
extern CHECKEDTABLE<SQUARESET, 0, 2> SIDEBITS;          // index side + 1; entry 1 unused

inline SQUARESET OCCUPIED() { return SIDEBITS(0) | SIDEBITS(2); }

// The three ways a move changes the board. Each writes BOARD and keeps the
// piece sets and the assessment's pawn and rook counts in step with it.
// The piece on AFROM goes to the empty square ATO.
void MOVEPIECE(std::int16_t AFROM, std::int16_t ATO);
// The occupied square AFIELD becomes empty.
void REMOVEPIECE(std::int16_t AFIELD);
// APIECE is set down on the empty square AFIELD.
void PLACEPIECE(std::int16_t AFIELD, std::int16_t APIECE);

// Recounts the piece sets and the assessment's counts from BOARD, for a
// board written directly (the reset).
void INITPIECES();
