// Per-file pawn and rook counts and the squares each side's pawns attack,
// recounted from the board for every full assessment.
#pragma once

#include <cstdint>

#include "board/table.h"

struct BOTHCOLOURTYPES {
    std::int16_t WHITE;
    std::int16_t BLACK;
};

// Pawns of each colour attacking a square, whatever stands on it. Only the
// playing squares are cleared and read.
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 119> PAWNCONTROLLED;
// Pawns and rooks of each colour per file, 1 = a .. 8 = h. Files 0 and 9 are
// the border columns and stay 0, so neighbour files need no special case.
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> PAWNS;
extern CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> ROOKS;

// Recounts the three tables from BOARD.
void INITASSESSMENT();
