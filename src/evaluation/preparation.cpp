#include "evaluation/preparation.h"

#include "board/state.h"

CHECKEDTABLE<BOTHCOLOURTYPES, 0, 119> PAWNCONTROLLED;
CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> PAWNS;
CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> ROOKS;

void INITASSESSMENT() {
    for (int S = 21; S <= 98; S++) PAWNCONTROLLED(S) = {0, 0};
    for (int F = 0; F <= 9; F++) {
        PAWNS(F) = {0, 0};
        ROOKS(F) = {0, 0};
    }
    for (int S = 21; S <= 98; S++) {
        const int LFILE = S % 10;
        switch (BOARD(S)) {
            case PAWN:
                PAWNCONTROLLED(S + 9).WHITE = WRAP16(PAWNCONTROLLED(S + 9).WHITE + 1);
                PAWNCONTROLLED(S + 11).WHITE = WRAP16(PAWNCONTROLLED(S + 11).WHITE + 1);
                PAWNS(LFILE).WHITE = WRAP16(PAWNS(LFILE).WHITE + 1);
                break;
            case -PAWN:
                PAWNCONTROLLED(S - 9).BLACK = WRAP16(PAWNCONTROLLED(S - 9).BLACK + 1);
                PAWNCONTROLLED(S - 11).BLACK = WRAP16(PAWNCONTROLLED(S - 11).BLACK + 1);
                PAWNS(LFILE).BLACK = WRAP16(PAWNS(LFILE).BLACK + 1);
                break;
            case ROOK:
                ROOKS(LFILE).WHITE = WRAP16(ROOKS(LFILE).WHITE + 1);
                break;
            case -ROOK:
                ROOKS(LFILE).BLACK = WRAP16(ROOKS(LFILE).BLACK + 1);
                break;
            default:
                break;
        }
    }
}
