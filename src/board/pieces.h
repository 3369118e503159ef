// The board's derived state: the pieces as square sets, and the per-file and
// pawn-attack counts that the assessment reads, all kept beside BOARD so that
// generation, the attack test and the assessment visit pieces instead of
// squares. Only the three routines below change them on a move, together
// with BOARD.
#pragma once

#include <cstdint>

#include "board/geometry.h"
#include "board/state.h"

// ---- Square sets ------------------------------------------------------------------
// PIECEBITS(c) holds exactly the squares where BOARD holds c, SIDEBITS(s + 1)
// those of side s's pieces.

extern CHECKEDTABLE<SQUARESET, -KING, KING> PIECEBITS;  // entry 0 unused
extern CHECKEDTABLE<SQUARESET, 0, 2> SIDEBITS;          // index side + 1; entry 1 unused

inline SQUARESET OCCUPIED() { return SIDEBITS(0) | SIDEBITS(2); }

// ---- Counts for the assessment -------------------------------------------------------

// A pair of counts, white's and black's.
struct BOTHCOLOURTYPES {
    std::int16_t WHITE;
    std::int16_t BLACK;
};

// Pawns of each colour attacking a square, whatever stands on it; squares
// beyond the board count too, and are never read.
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 119> PAWNCONTROLLED;
// Pawns and rooks of each colour per file, 1 = a .. 8 = h. Files 0 and 9 are
// the border columns and stay 0, so neighbour files need no special case.
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> PAWNS;
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> ROOKS;

// Adds ACHANGE (1 for a piece set down, -1 for one lifted) to the counts of
// APIECE on the playing square AFIELD: a pawn's file and the two squares it
// attacks, a rook's file; other pieces count nothing.
void COUNTPIECE(SQUARETYPE AFIELD, PIECETYPE APIECE, int ACHANGE);

// ---- Changing the board ----------------------------------------------------------------
// The three ways a move changes the board. Each writes BOARD and keeps the
// square sets and the counts in step with it.

// The piece on AFROM goes to the empty square ATO.
void MOVEPIECE(SQUARETYPE AFROM, SQUARETYPE ATO);
// The occupied square AFIELD becomes empty.
void REMOVEPIECE(SQUARETYPE AFIELD);
// APIECE is set down on the empty square AFIELD.
void PLACEPIECE(SQUARETYPE AFIELD, PIECETYPE APIECE);

// Recounts the square sets and the counts from BOARD, for a board written
// directly (the reset, a position set up from a FEN).
void INITPIECES();
