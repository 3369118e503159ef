// The assessment's preparation: the per-file pawn and rook counts and the
// squares each side's pawns attack. Making and taking back moves keep them
// up to date with the board (board/pieces.h); INITASSESSMENT recounts them
// from scratch.
#pragma once

#include "board/pieces.h"

// Recounts PAWNCONTROLLED, PAWNS and ROOKS from BOARD.
void INITASSESSMENT();
