// The plain move generation and attack test: every square scanned, every
// ray walked. The steps of generation that need neither, the pawns', en
// passant's and castling's, are the engine's own.
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "support/plain.h"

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
