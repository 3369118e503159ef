#include "evaluation/preparation.h"

#include "board/geometry.h"
#include "board/state.h"

CHECKEDTABLE<BOTHCOLOURTYPES, 0, 119> PAWNCONTROLLED;
CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> PAWNS;
CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> ROOKS;

void COUNTPIECE(std::int16_t AFIELD, std::int16_t APIECE, int ACHANGE) {
    const int LFILE = FILEOFBIT(SQUAREBIT(AFIELD));
    switch (APIECE) {
        case PAWN:
            PAWNCONTROLLED(AFIELD + 9).WHITE = WRAP16(PAWNCONTROLLED(AFIELD + 9).WHITE + ACHANGE);
            PAWNCONTROLLED(AFIELD + 11).WHITE = WRAP16(PAWNCONTROLLED(AFIELD + 11).WHITE + ACHANGE);
            PAWNS(LFILE).WHITE = WRAP16(PAWNS(LFILE).WHITE + ACHANGE);
            break;
        case -PAWN:
            PAWNCONTROLLED(AFIELD - 9).BLACK = WRAP16(PAWNCONTROLLED(AFIELD - 9).BLACK + ACHANGE);
            PAWNCONTROLLED(AFIELD - 11).BLACK = WRAP16(PAWNCONTROLLED(AFIELD - 11).BLACK + ACHANGE);
            PAWNS(LFILE).BLACK = WRAP16(PAWNS(LFILE).BLACK + ACHANGE);
            break;
        case ROOK:
            ROOKS(LFILE).WHITE = WRAP16(ROOKS(LFILE).WHITE + ACHANGE);
            break;
        case -ROOK:
            ROOKS(LFILE).BLACK = WRAP16(ROOKS(LFILE).BLACK + ACHANGE);
            break;
        default:
            break;
    }
}

void INITASSESSMENT() {
    for (int S = 0; S <= 119; S++) PAWNCONTROLLED(S) = {0, 0};
    for (int F = 0; F <= 9; F++) {
        PAWNS(F) = {0, 0};
        ROOKS(F) = {0, 0};
    }
    for (std::int16_t S = 21; S <= 98; S++)
        if (BOARD(S) != BORDER) COUNTPIECE(S, BOARD(S), 1);
}
