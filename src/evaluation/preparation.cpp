/*
 * Clears all three tables before adding the pieces, so repeated calls count nothing twice.
 */
#include "evaluation/preparation.h"

#include "board/squares.h"
#include "board/state.h"

void INITASSESSMENT() {
    PAWNCONTROLLED = {};
    PAWNS = {};
    ROOKS = {};
    for (std::int16_t S = A1; S <= H8; S++)
        if (BOARD(S) != EMPTY && BOARD(S) != BORDER) COUNTPIECE(S, BOARD(S), 1);
}
