/*
 * Makes each change of a move to the piece's set, its side's set, the counts and BOARD together,
 * so a capture must remove its victim before the capturer moves in.
 */
#include "board/pieces.h"

#include "evaluation/preparation.h"

namespace {

// The side's set of a piece: index 2 for white, 0 for black.
SQUARESET& SIDESET(std::int16_t APIECE) { return SIDEBITS(APIECE > 0 ? 2 : 0); }

}  // namespace

CHECKEDTABLE<SQUARESET, -KING, KING> PIECEBITS;
CHECKEDTABLE<SQUARESET, 0, 2> SIDEBITS;

void MOVEPIECE(std::int16_t AFROM, std::int16_t ATO) {
    const std::int16_t PIECE = BOARD(AFROM);
    const SQUARESET BOTH = SETOF(AFROM) | SETOF(ATO);
    // One flip clears AFROM and sets ATO, given that PIECE stands on the first and nothing on the
    // second.
    PIECEBITS(PIECE) ^= BOTH;
    SIDESET(PIECE) ^= BOTH;
    COUNTPIECE(AFROM, PIECE, -1);
    COUNTPIECE(ATO, PIECE, 1);
    BOARD(ATO) = PIECE;
    BOARD(AFROM) = EMPTY;
}

void REMOVEPIECE(std::int16_t AFIELD) {
    const std::int16_t PIECE = BOARD(AFIELD);
    PIECEBITS(PIECE) ^= SETOF(AFIELD);
    SIDESET(PIECE) ^= SETOF(AFIELD);
    COUNTPIECE(AFIELD, PIECE, -1);
    BOARD(AFIELD) = EMPTY;
}

void PLACEPIECE(std::int16_t AFIELD, std::int16_t APIECE) {
    // A flip, not a set: placing the same piece twice would drop it from its sets.
    PIECEBITS(APIECE) ^= SETOF(AFIELD);
    SIDESET(APIECE) ^= SETOF(AFIELD);
    COUNTPIECE(AFIELD, APIECE, 1);
    BOARD(AFIELD) = APIECE;
}

void INITPIECES() {
    PIECEBITS = {};
    SIDEBITS = {};
    for (std::int16_t S = 21; S <= 98; S++) {
        const std::int16_t PIECE = BOARD(S);
        // Squares 29 and 30 lie between h1 and a2; their code 100 is outside PIECEBITS's range
        // -6..6.
        if (PIECE == EMPTY || PIECE == BORDER) continue;
        PIECEBITS(PIECE) |= SETOF(S);
        SIDESET(PIECE) |= SETOF(S);
    }
    INITASSESSMENT();
}
