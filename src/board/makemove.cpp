#include "board/makemove.h"

#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"
#ifdef PELVORN_VERIFY
#include "board/verify.h"
#endif

// Every change of the board goes through MOVEPIECE, REMOVEPIECE and
// PLACEPIECE, which keep the piece sets and the assessment's counts in step.
// They are folded into the two routines, which run at every node.

namespace {

// A square of a move's record, checked once to lie between a1 and h8; the
// diagnostic names the routine that reads the record. Every table read with
// the square, or a step or two from it, is then known to be in range.
SQUARETYPE RECORDSQUARE(SQUARETYPE ASQUARE, std::source_location AWHERE = std::source_location::current()) {
    if (ASQUARE < A1 || ASQUARE > H8) [[unlikely]]
        RANGEERROR(ASQUARE, A1, H8, AWHERE);
    return ASQUARE;
}

}  // namespace

[[gnu::flatten]] void PERFORMMOVE(std::int16_t CURRMOVE) {
    const MOVETYPE& MOVE = MOVESTACK(CURRMOVE);
    const std::int16_t LFROM = RECORDSQUARE(MOVE.FROMFIELD);
    const std::int16_t LTO = RECORDSQUARE(MOVE.TOFIELD);
    const std::int16_t LENPASSANT = MOVE.EPFIELD;

    DEPTH++;
    const int D = DEPTH;
    TOFIELD(D) = LTO;
    EPFIELD(D) = 0;
    // The new ply is seen from the side that has to answer the move.
    MATERIALBALANCE(D) = WRAP16(-MATERIALBALANCE(D - 1));
    MATERIALTOTAL(D) = MATERIALTOTAL(D - 1);
    MOVECONTROL(LFROM) = WRAP16(MOVECONTROL(LFROM) + 1);
    MOVECONTROL(LTO) = WRAP16(MOVECONTROL(LTO) + 1);

    // The record's EPFIELD names an empty square for a double step and an
    // occupied one for an en-passant capture.
    if (LENPASSANT != 0 && BOARD(LENPASSANT) == EMPTY) {
        EPFIELD(D) = LENPASSANT;
    } else if (LENPASSANT != 0) {
        REMOVEPIECE(LENPASSANT);
        MATERIALBALANCE(D) = WRAP16(MATERIALBALANCE(D) - 100);
    } else if (MOVE.CAPTUREDPIECE != 0) {
        const std::int16_t MATCHANGE = PIECEMATERIAL(MOVE.CAPTUREDPIECE);
        MATERIALBALANCE(D) = WRAP16(MATERIALBALANCE(D) - MATCHANGE);
        if (MATCHANGE != 100) MATERIALTOTAL(D) = WRAP16(MATERIALTOTAL(D) - MATCHANGE);
    }

    // The piece moves; one standing on LTO is taken off first.
    if (BOARD(LTO) != EMPTY) REMOVEPIECE(LTO);
    MOVEPIECE(LFROM, LTO);

    // Promotions and castling moves are rare: one test passes over both.
    if ((MOVE.PROMOTEDPIECE | MOVE.CASTLINGNR) != 0) {
        if (MOVE.PROMOTEDPIECE != 0) {
            REMOVEPIECE(LTO);
            PLACEPIECE(LTO, WRAP16(MOVE.PROMOTEDPIECE * SIDETOMOVE));
            const int MATCHANGE = PIECEMATERIAL(MOVE.PROMOTEDPIECE) - 100;
            MATERIALBALANCE(D) = WRAP16(MATERIALBALANCE(D) - MATCHANGE);
            MATERIALTOTAL(D) = WRAP16(MATERIALTOTAL(D) + MATCHANGE + 100);
        } else if (MOVE.CASTLINGNR == 1) {
            // The rook goes from the h-file to the f-file,
            MOVEPIECE(WRAP16(LTO + 1), WRAP16(LTO - 1));
            CASTLING(SIDETOMOVE + 1) = 1;
        } else if (MOVE.CASTLINGNR == 2) {
            // or from the a-file to the d-file.
            MOVEPIECE(WRAP16(LTO - 2), WRAP16(LTO + 1));
            CASTLING(SIDETOMOVE + 1) = 1;
        }
    }

    if (BOARD(LTO) == KING)
        WKING = LTO;
    else if (BOARD(LTO) == -KING)
        BKING = LTO;
    SIDETOMOVE = WRAP16(-SIDETOMOVE);
}

[[gnu::flatten]] void TAKEBACKMOVE(std::int16_t CURRMOVE) {
    const MOVETYPE& MOVE = MOVESTACK(CURRMOVE);
    const std::int16_t LFROM = RECORDSQUARE(MOVE.FROMFIELD);
    const std::int16_t LTO = RECORDSQUARE(MOVE.TOFIELD);
    const std::int16_t LENPASSANT = MOVE.EPFIELD;

    SIDETOMOVE = WRAP16(-SIDETOMOVE);
    DEPTH--;
    MOVEPIECE(LTO, LFROM);
    // The piece taken comes back: for en passant behind the capturer.
    if (MOVE.CAPTUREDPIECE != 0) {
        if (LENPASSANT != 0 && MOVE.CAPTUREDPIECE == PAWN)
            PLACEPIECE(LENPASSANT, WRAP16(-SIDETOMOVE));
        else
            PLACEPIECE(LTO, WRAP16(-(MOVE.CAPTUREDPIECE * SIDETOMOVE)));
    }
    MOVECONTROL(LFROM) = WRAP16(MOVECONTROL(LFROM) - 1);
    MOVECONTROL(LTO) = WRAP16(MOVECONTROL(LTO) - 1);

    if ((MOVE.PROMOTEDPIECE | MOVE.CASTLINGNR) != 0) {
        if (MOVE.CASTLINGNR == 1) {
            MOVEPIECE(WRAP16(LTO - 1), WRAP16(LTO + 1));
            CASTLING(SIDETOMOVE + 1) = 0;
        } else if (MOVE.CASTLINGNR == 2) {
            MOVEPIECE(WRAP16(LTO + 1), WRAP16(LTO - 2));
            CASTLING(SIDETOMOVE + 1) = 0;
        }
        // A promoted piece turns back into the pawn it was.
        if (MOVE.PROMOTEDPIECE != 0) {
            REMOVEPIECE(LFROM);
            PLACEPIECE(LFROM, SIDETOMOVE);
        }
    }

    if (BOARD(LFROM) == KING)
        WKING = LFROM;
    else if (BOARD(LFROM) == -KING)
        BKING = LFROM;
}

void INITGAMETREE() {
    if (DEPTH != 0) {
        EPFIELD(0) = EPFIELD(1);
        MATERIALBALANCE(0) = MATERIALBALANCE(1);
        MATERIALTOTAL(0) = MATERIALTOTAL(1);
        DEPTH = 0;
    }
#ifdef PELVORN_VERIFY
    // Every position of the game that is searched, assessed or moved from passes here.
    VERIFYNODE(-NOBOUND, NOBOUND);
#endif
}
