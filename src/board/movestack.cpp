#include "board/movestack.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// The search's memory, read for the ordering scores as moves are pushed.
#include "search/ordering.h"

CHECKEDTABLE<MOVETYPE, 0, STACKLAST> MOVESTACK;
std::int16_t INDEX;
PLYTABLE STACKLIMIT;

PLYTABLE MOBILITY;

namespace {

// A full stack ends the program in the middle of a game; that is a failure,
// so it does not end with status 0.
[[noreturn]] void STACKFULL(const char* ALINE) {
    std::fputs(ALINE, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(1);
}

void ADVANCE(const char* AOVERFLOWLINE) {
    if (INDEX <= STACKLAST - 1)
        INDEX++;
    else
        STACKFULL(AOVERFLOWLINE);
}

}  // namespace

void CLEARMOBILITY() { MOBILITY = {}; }

void SAVEMOVE(SQUARETYPE AFROM, SQUARETYPE ATO) {
    // Mobility counts the quiet moves of rooks and bishops only.
    const PIECETYPE PIECE = BOARD(AFROM);
    if ((SIDETOMOVE == 1 && (PIECE == BISHOP || PIECE == ROOK)) ||
        (SIDETOMOVE == -1 && (PIECE == -BISHOP || PIECE == -ROOK)))
        MOBILITY(DEPTH) = WRAP16(MOBILITY(DEPTH) + CENTERTABLE(ATO));

    MOVETYPE& MOVE = MOVESTACK(INDEX);
    MOVE.VALUE = WRAP16(MATCHBONUS(AFROM, ATO));
    MOVE.FROMFIELD = AFROM;
    MOVE.TOFIELD = ATO;
    MOVE.CAPTUREDPIECE = 0;
    MOVE.PROMOTEDPIECE = 0;
    MOVE.CASTLINGNR = 0;
    MOVE.EPFIELD = 0;
    ADVANCE(" ERROR: Move stack overflowed");
}

void SAVECAPTUREMOVE(SQUARETYPE AFROM, SQUARETYPE ATO) {
    const int VICTIM = BOARD(ATO) < 0 ? -BOARD(ATO) : BOARD(ATO);
    if (VICTIM == KING) return;
    const int ATTACKER = BOARD(AFROM) < 0 ? -BOARD(AFROM) : BOARD(AFROM);

    MOVETYPE& MOVE = MOVESTACK(INDEX);
    MOVE.FROMFIELD = AFROM;
    MOVE.TOFIELD = ATO;
    MOVE.CAPTUREDPIECE = WRAP16(VICTIM);
    // The victim counts in full, the attacker by an eighth (cut towards zero).
    int SCORE = PIECEMATERIAL(VICTIM) - PIECEMATERIAL(ATTACKER) / 8;
    // Taking back on the square where the opponent just captured.
    if (DEPTH > 0 && ATO == TOFIELD(DEPTH - 1)) SCORE += RECAPTUREBONUS;
    SCORE += MATCHBONUS(AFROM, ATO);
    MOVE.VALUE = WRAP16(SCORE);
    MOVE.PROMOTEDPIECE = 0;
    MOVE.CASTLINGNR = 0;
    MOVE.EPFIELD = 0;
    ADVANCE("ERROR: Move stack overflow");
}

void SAVEENPASSANTMOVE(SQUARETYPE AFROM, SQUARETYPE ATO, SQUARETYPE AEP) {
    MOVETYPE& MOVE = MOVESTACK(INDEX);
    MOVE.FROMFIELD = AFROM;
    MOVE.TOFIELD = ATO;
    MOVE.CAPTUREDPIECE = PAWN;
    MOVE.PROMOTEDPIECE = 0;
    MOVE.CASTLINGNR = 0;
    MOVE.EPFIELD = AEP;
    MOVE.VALUE = 100;
    ADVANCE("ERROR: Move stack overflow");
}

void SAVEPROMOTION(SQUARETYPE AFROM, SQUARETYPE ATO) {
    // A capture of a king is never pushed, so there is nothing to tag either.
    if (BOARD(ATO) == KING || BOARD(ATO) == -KING) return;
    const bool QUIET = BOARD(ATO) == EMPTY;
    // Queen first: with equal scores it is handed out first.
    for (PIECETYPE PIECE : {QUEEN, KNIGHT, BISHOP, ROOK}) {
        if (QUIET)
            SAVEMOVE(AFROM, ATO);
        else
            SAVECAPTUREMOVE(AFROM, ATO);
        MOVESTACK(INDEX - 1).PROMOTEDPIECE = PIECE;
    }
}
