#include "board/movegen.h"

#include <initializer_list>

#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"

namespace {

bool ISENEMY(PIECETYPE APIECE) { return APIECE != BORDER && APIECE * SIDETOMOVE < 0; }

}  // namespace

// One step, two steps (noting the skipped square), captures towards the h-
// and then the a-file for white, the a- and then the h-file for black; every
// step onto the last rank is four promotions.
void GENERATEPAWNMOVES(SQUARETYPE AFROM, std::int16_t ALLMOVES) {
    const std::int16_t F = AFROM;
    if (SIDETOMOVE == 1) {
        const bool LASTSTEP = PASTSIXTHRANK(1, F);
        if (BOARD(F + 10) == EMPTY) {
            if (LASTSTEP) {
                SAVEPROMOTION(F, WRAP16(F + 10));
            } else if (ALLMOVES > 0) {
                SAVEMOVE(F, WRAP16(F + 10));
                if (BEFORETHIRDRANK(1, F) && BOARD(F + 20) == EMPTY) {
                    SAVEMOVE(F, WRAP16(F + 20));
                    MOVESTACK(INDEX - 1).EPFIELD = WRAP16(F + 10);
                }
            }
        }
        for (const std::int16_t TO : {WRAP16(F + 11), WRAP16(F + 9)}) {
            if (BOARD(TO) < 0) {
                if (LASTSTEP)
                    SAVEPROMOTION(F, TO);
                else
                    SAVECAPTUREMOVE(F, TO);
            }
        }
    } else {
        const bool LASTSTEP = PASTSIXTHRANK(-1, F);
        if (BOARD(F - 10) == EMPTY) {
            if (LASTSTEP) {
                SAVEPROMOTION(F, WRAP16(F - 10));
            } else if (ALLMOVES > 0) {
                SAVEMOVE(F, WRAP16(F - 10));
                if (BEFORETHIRDRANK(-1, F) && BOARD(F - 20) == EMPTY) {
                    SAVEMOVE(F, WRAP16(F - 20));
                    MOVESTACK(INDEX - 1).EPFIELD = WRAP16(F - 10);
                }
            }
        }
        for (const std::int16_t TO : {WRAP16(F - 11), WRAP16(F - 9)}) {
            const std::int16_t TARGET = BOARD(TO);
            if (TARGET > 0 && TARGET != BORDER) {
                if (LASTSTEP)
                    SAVEPROMOTION(F, TO);
                else
                    SAVECAPTUREMOVE(F, TO);
            }
        }
    }
}

// Walks each direction of the piece's kind in OFFSET order. Sliders walk
// over empty squares even when quiet moves are not wanted, so that their
// captures at a distance are found.
void GENERATEPIECEMOVES(SQUARETYPE AFROM, PIECETYPE AKIND, std::int16_t ALLMOVES) {
    const PIECEOFFSETTYPE& DIRECTIONS = FIGOFFSET(AKIND);
    const std::int16_t* const STEPS = OFFSET.RUN(DIRECTIONS.START, DIRECTIONS.ENDS);
    for (int I = DIRECTIONS.START; I <= DIRECTIONS.ENDS; I++) {
        std::int16_t TO = AFROM;
        for (;;) {
            TO = WRAP16(TO + STEPS[I - DIRECTIONS.START]);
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

namespace {

// The captures of GENERATEPIECEMOVES with ALLMOVES 0 or below, in the same
// order, found from the square sets: in each direction the nearest occupied
// square is where the walk would stop, and a piece with no enemy in reach
// has none at all.
void GENERATEPIECECAPTURES(SQUARETYPE AFROM, PIECETYPE AKIND) {
    const PIECEOFFSETTYPE& DIRECTIONS = FIGOFFSET(AKIND);
    const int BIT = SQUAREBIT(AFROM);
    const SQUARESET ENEMIES = SIDEBITS(1 - SIDETOMOVE);
    if (DIRECTIONS.LONGPATHS == 0) {
        if (((AKIND == KNIGHT ? KNIGHTSET(BIT) : KINGSET(BIT)) & ENEMIES) == 0) return;
        for (int I = DIRECTIONS.START; I <= DIRECTIONS.ENDS; I++) {
            const std::int16_t TO = WRAP16(AFROM + OFFSET(I));
            if (ISENEMY(BOARD(TO))) SAVECAPTUREMOVE(AFROM, TO);
        }
        return;
    }
    const SQUARESET LINES = AKIND == BISHOP ? DIAGONALSET(BIT)
                            : AKIND == ROOK ? ORTHOGONALSET(BIT)
                                            : DIAGONALSET(BIT) | ORTHOGONALSET(BIT);
    if ((LINES & ENEMIES) == 0) return;
    const SQUARESET OCCUPANCY = OCCUPIED();
    for (int I = DIRECTIONS.START; I <= DIRECTIONS.ENDS; I++) {
        const SQUARESET BLOCKERS = RAYSET(I)(BIT) & OCCUPANCY;
        if ((BLOCKERS & ENEMIES) == 0) continue;
        const std::int16_t TO = OFFSET(I) > 0 ? FIRSTSQUARE(BLOCKERS) : LASTSQUARE(BLOCKERS);
        if (ISENEMY(BOARD(TO))) SAVECAPTUREMOVE(AFROM, TO);
    }
}

}  // namespace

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
    const int HOME = HOMERANK(SIDETOMOVE);
    const std::int16_t KINGSQUARE = SIDETOMOVE == 1 ? WKING : BKING;
    if (KINGSQUARE != E1 + HOME || MOVECONTROL(E1 + HOME) != 0) return;
    const std::int16_t OWNROOK = WRAP16(ROOK * SIDETOMOVE);

    if (BOARD(H1 + HOME) == OWNROOK && MOVECONTROL(H1 + HOME) == 0 && BOARD(F1 + HOME) == EMPTY &&
        BOARD(G1 + HOME) == EMPTY && ATTACKINGFIELD(WRAP16(E1 + HOME), ENEMY) == 0 &&
        ATTACKINGFIELD(WRAP16(F1 + HOME), ENEMY) == 0 && ATTACKINGFIELD(WRAP16(G1 + HOME), ENEMY) == 0) {
        SAVEMOVE(WRAP16(E1 + HOME), WRAP16(G1 + HOME));
        MOVESTACK(INDEX - 1).CASTLINGNR = 1;
    }
    if (BOARD(A1 + HOME) == OWNROOK && MOVECONTROL(A1 + HOME) == 0 && BOARD(D1 + HOME) == EMPTY &&
        BOARD(C1 + HOME) == EMPTY && BOARD(B1 + HOME) == EMPTY && ATTACKINGFIELD(WRAP16(E1 + HOME), ENEMY) == 0 &&
        ATTACKINGFIELD(WRAP16(D1 + HOME), ENEMY) == 0 && ATTACKINGFIELD(WRAP16(C1 + HOME), ENEMY) == 0) {
        SAVEMOVE(WRAP16(E1 + HOME), WRAP16(C1 + HOME));
        MOVESTACK(INDEX - 1).CASTLINGNR = 2;
    }
}

[[gnu::flatten]] void GENERATEMOVES(std::int16_t ALLMOVES) {
    INDEX = STACKLIMIT(DEPTH);
    MOBILITY(DEPTH) = 0;
    // The list is ordered by from-square, a1 up to h8, then en passant, then
    // castling; the side's set is walked in that order.
    FOREACHBIT(SIDEBITS(SIDETOMOVE + 1), [ALLMOVES](int BIT) {
        const std::int16_t F = BITSQUARE(BIT);
        const std::int16_t PIECE = BOARD(F);
        const std::int16_t KIND = PIECE < 0 ? WRAP16(-PIECE) : PIECE;
        if (KIND == PAWN)
            GENERATEPAWNMOVES(F, ALLMOVES);
        else if (ALLMOVES > 0)
            GENERATEPIECEMOVES(F, KIND, ALLMOVES);
        else
            GENERATEPIECECAPTURES(F, KIND);
    });
    GENERATEENPASSANT();
    GENERATECASTLING();
    STACKLIMIT(DEPTH + 1) = INDEX;
}

// Same answer as walking the sixteen rays from AFIELD: a pawn or knight of
// SIDE on a square it attacks AFIELD from, a king next to it, or a slider of
// SIDE that moves along the line between them with nothing in between. The
// test is written once and inlined for each side, so that the piece codes
// are constants.
std::int16_t ATTACKINGFIELD(SQUARETYPE AFIELD, SIDETYPE SIDE) {
    // Only a playing square may be asked about. Checked once here, and then
    // the square is taken from its bit, so that the compiler knows it is a
    // playing square and every table read below is in range.
    const int BIT = SQUAREBIT(AFIELD);
    if (static_cast<unsigned>(BIT) > 63) RANGEERROR(AFIELD, A1, H8, std::source_location::current());
    const int FIELD = BITSQUARE(BIT);
    // The formatter would take the attribute apart.
    // clang-format off
    const auto ATTACKEDBY = [FIELD, BIT](const int ASIDE) __attribute__((always_inline)) -> std::int16_t {
        // clang-format on
        if (BOARD(FIELD - 10 * ASIDE + 1) == PAWN * ASIDE || BOARD(FIELD - 10 * ASIDE - 1) == PAWN * ASIDE) return 1;
        if ((PIECEBITS(KNIGHT * ASIDE) & KNIGHTSET(BIT)) != 0) return 1;
        if ((PIECEBITS(KING * ASIDE) & KINGSET(BIT)) != 0) return 1;
        const SQUARESET QUEENS = PIECEBITS(QUEEN * ASIDE);
        const SQUARESET OCCUPANCY = OCCUPIED();
        for (SQUARESET SLIDERS = (PIECEBITS(BISHOP * ASIDE) | QUEENS) & DIAGONALSET(BIT); SLIDERS != 0;
             SLIDERS &= SLIDERS - 1)
            if ((BETWEEN(BIT)(LOWESTBIT(SLIDERS)) & OCCUPANCY) == 0) return 1;
        for (SQUARESET SLIDERS = (PIECEBITS(ROOK * ASIDE) | QUEENS) & ORTHOGONALSET(BIT); SLIDERS != 0;
             SLIDERS &= SLIDERS - 1)
            if ((BETWEEN(BIT)(LOWESTBIT(SLIDERS)) & OCCUPANCY) == 0) return 1;
        return 0;
    };
    return SIDE == 1 ? ATTACKEDBY(1) : ATTACKEDBY(-1);
}
