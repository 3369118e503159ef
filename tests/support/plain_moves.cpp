// The plain move generation and attack test: every square scanned, every
// ray walked.
#include <initializer_list>

#include "board/movestack.h"
#include "board/state.h"
#include "support/plain.h"

namespace {

bool ISENEMY(std::int16_t APIECE) { return APIECE != BORDER && APIECE * SIDETOMOVE < 0; }

// One step, two steps (noting the skipped square), captures towards the h-
// and then the a-file for white, the a- and then the h-file for black; every
// step onto the last rank is four promotions.
void GENERATEPAWNMOVES(std::int16_t AFROM, std::int16_t ALLMOVES) {
    const std::int16_t F = AFROM;
    if (SIDETOMOVE == 1) {
        const bool LASTSTEP = F > 80;
        if (BOARD(F + 10) == EMPTY) {
            if (LASTSTEP) {
                SAVEPROMOTION(F, WRAP16(F + 10));
            } else if (ALLMOVES > 0) {
                SAVEMOVE(F, WRAP16(F + 10));
                if (F <= 38 && BOARD(F + 20) == EMPTY) {
                    SAVEMOVE(F, WRAP16(F + 20));
                    MOVESTACK(INDEX - 1).EPFIELD = WRAP16(F + 10);
                }
            }
        }
        for (int STEP : {11, 9}) {
            if (BOARD(F + STEP) < 0) {
                if (LASTSTEP)
                    SAVEPROMOTION(F, WRAP16(F + STEP));
                else
                    SAVECAPTUREMOVE(F, WRAP16(F + STEP));
            }
        }
    } else {
        const bool LASTSTEP = F <= 38;
        if (BOARD(F - 10) == EMPTY) {
            if (LASTSTEP) {
                SAVEPROMOTION(F, WRAP16(F - 10));
            } else if (ALLMOVES > 0) {
                SAVEMOVE(F, WRAP16(F - 10));
                if (F > 80 && BOARD(F - 20) == EMPTY) {
                    SAVEMOVE(F, WRAP16(F - 20));
                    MOVESTACK(INDEX - 1).EPFIELD = WRAP16(F - 10);
                }
            }
        }
        for (int STEP : {11, 9}) {
            const std::int16_t TARGET = BOARD(F - STEP);
            if (TARGET > 0 && TARGET != BORDER) {
                if (LASTSTEP)
                    SAVEPROMOTION(F, WRAP16(F - STEP));
                else
                    SAVECAPTUREMOVE(F, WRAP16(F - STEP));
            }
        }
    }
}

// Walks each direction of the piece's kind in OFFSET order. Sliders walk
// over empty squares even when quiet moves are not wanted, so that their
// captures at a distance are found.
void GENERATEPIECEMOVES(std::int16_t AFROM, std::int16_t AKIND, std::int16_t ALLMOVES) {
    const PIECEOFFSETTYPE& DIRECTIONS = FIGOFFSET(AKIND);
    for (int I = DIRECTIONS.START; I <= DIRECTIONS.ENDS; I++) {
        std::int16_t TO = AFROM;
        for (;;) {
            TO = WRAP16(TO + OFFSET(I));
            const std::int16_t TARGET = BOARD(TO);
            if (TARGET == EMPTY) {
                if (ALLMOVES > 0) SAVEMOVE(AFROM, TO);
                if (DIRECTIONS.LONGPATHS != 0) continue;
                break;
            }
            if (ISENEMY(TARGET)) SAVECAPTUREMOVE(AFROM, TO);
            break;
        }
    }
}

// The pawn taken stands directly behind the skipped square, seen from the capturer.
void GENERATEENPASSANT() {
    const std::int16_t E = EPFIELD(DEPTH);
    if (E == 0) return;
    if (SIDETOMOVE == 1) {
        if (BOARD(E - 9) == PAWN) SAVEENPASSANTMOVE(WRAP16(E - 9), E, WRAP16(E - 10));
        if (BOARD(E - 11) == PAWN) SAVEENPASSANTMOVE(WRAP16(E - 11), E, WRAP16(E - 10));
    } else {
        if (BOARD(E + 9) == -PAWN) SAVEENPASSANTMOVE(WRAP16(E + 9), E, WRAP16(E + 10));
        if (BOARD(E + 11) == -PAWN) SAVEENPASSANTMOVE(WRAP16(E + 11), E, WRAP16(E + 10));
    }
}

// The rights come from the move counts of the home squares: a count above 0
// means the king or rook has moved, or something was captured there. The
// king's own square is tested too, so a king in check cannot castle; the
// b-file square must be empty but may be attacked.
void GENERATECASTLING() {
    const std::int16_t ENEMY = WRAP16(-SIDETOMOVE);
    // Home row offset: 0 for white's first rank, 70 for black's eighth.
    const int HOME = SIDETOMOVE == 1 ? 0 : 70;
    const std::int16_t KINGSQUARE = SIDETOMOVE == 1 ? WKING : BKING;
    if (KINGSQUARE != 25 + HOME || MOVECONTROL(25 + HOME) != 0) return;
    const std::int16_t OWNROOK = WRAP16(ROOK * SIDETOMOVE);

    if (BOARD(28 + HOME) == OWNROOK && MOVECONTROL(28 + HOME) == 0 && BOARD(26 + HOME) == EMPTY &&
        BOARD(27 + HOME) == EMPTY && PLAINATTACKINGFIELD(WRAP16(25 + HOME), ENEMY) == 0 &&
        PLAINATTACKINGFIELD(WRAP16(26 + HOME), ENEMY) == 0 && PLAINATTACKINGFIELD(WRAP16(27 + HOME), ENEMY) == 0) {
        SAVEMOVE(WRAP16(25 + HOME), WRAP16(27 + HOME));
        MOVESTACK(INDEX - 1).CASTLINGNR = 1;
    }
    if (BOARD(21 + HOME) == OWNROOK && MOVECONTROL(21 + HOME) == 0 && BOARD(24 + HOME) == EMPTY &&
        BOARD(23 + HOME) == EMPTY && BOARD(22 + HOME) == EMPTY &&
        PLAINATTACKINGFIELD(WRAP16(25 + HOME), ENEMY) == 0 && PLAINATTACKINGFIELD(WRAP16(24 + HOME), ENEMY) == 0 &&
        PLAINATTACKINGFIELD(WRAP16(23 + HOME), ENEMY) == 0) {
        SAVEMOVE(WRAP16(25 + HOME), WRAP16(23 + HOME));
        MOVESTACK(INDEX - 1).CASTLINGNR = 2;
    }
}

}  // namespace

void PLAINGENERATEMOVES(std::int16_t ALLMOVES) {
    INDEX = STACKLIMIT(DEPTH);
    MOBILITY(DEPTH) = 0;
    // The list is ordered by from-square, a1 up to h8, then en passant, then castling.
    for (std::int16_t F = 21; F <= 98; F++) {
        const std::int16_t PIECE = BOARD(F);
        if (PIECE == EMPTY || PIECE == BORDER || PIECE * SIDETOMOVE < 0) continue;
        const std::int16_t KIND = PIECE < 0 ? WRAP16(-PIECE) : PIECE;
        if (KIND == PAWN)
            GENERATEPAWNMOVES(F, ALLMOVES);
        else
            GENERATEPIECEMOVES(F, KIND, ALLMOVES);
    }
    GENERATEENPASSANT();
    GENERATECASTLING();
    STACKLIMIT(DEPTH + 1) = INDEX;
}

std::int16_t PLAINATTACKINGFIELD(std::int16_t AFIELD, std::int16_t SIDE) {
    // Pawns.
    if (SIDE == 1) {
        if (BOARD(AFIELD - 9) == PAWN || BOARD(AFIELD - 11) == PAWN) return 1;
    } else {
        if (BOARD(AFIELD + 9) == -PAWN || BOARD(AFIELD + 11) == -PAWN) return 1;
    }
    // Knights.
    const std::int16_t OWNKNIGHT = WRAP16(KNIGHT * SIDE);
    for (int I = 8; I <= 15; I++)
        if (BOARD(AFIELD + OFFSET(I)) == OWNKNIGHT) return 1;
    // Rays: the first piece met attacks if it slides along this ray, or is a
    // king one step away.
    for (int I = 0; I <= 7; I++) {
        int SQUARE = AFIELD;
        int STEPS = 0;
        do {
            SQUARE += OFFSET(I);
            STEPS++;
        } while (BOARD(SQUARE) == EMPTY);
        const std::int16_t PIECE = BOARD(SQUARE);
        if (PIECE == BORDER || PIECE * SIDE <= 0) continue;
        const int KIND = PIECE < 0 ? -PIECE : PIECE;
        if (KIND == KING) {
            if (STEPS == 1) return 1;
        } else if (I >= FIGOFFSET(KIND).START && I <= FIGOFFSET(KIND).ENDS) {
            return 1;
        }
    }
    return 0;
}
