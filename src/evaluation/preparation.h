// Per-file pawn and rook counts and the squares each side's pawns attack,
// which the assessment consults. Making and taking back moves keeps them
// up to date, piece by piece; INITASSESSMENT recounts them from the board.
#pragma once

#include <cstdint>

#include "board/table.h"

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
void COUNTPIECE(std::int16_t AFIELD, std::int16_t APIECE, int ACHANGE);

// Recounts the three tables from BOARD.
void INITASSESSMENT();
