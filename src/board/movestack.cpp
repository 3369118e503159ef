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

int ORDERINGBONUS(SQUARETYPE AFROM, SQUARETYPE ATO) { return MATCHBONUS(AFROM, ATO); }

bool MAYEARNBONUS(SQUARETYPE AFROM) {
    return MVAR(0)(DEPTH).FROMFIELD == AFROM || KILLERTAB(DEPTH).KILLER1.FROMFIELD == AFROM ||
           KILLERTAB(DEPTH).KILLER2.FROMFIELD == AFROM;
}

namespace {

// A full stack ends the program in the middle of a game; that is a failure,
// so it does not end with status 0.
[[noreturn]] void STACKFULL(const char* ALINE) {
    std::fputs(ALINE, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    std::exit(1);
}

// The record just written in ASLOT, which is INDEX, is pushed. The slot is
// the caller's copy of INDEX, read before it wrote the record: the compiler
// cannot tell the record's 16-bit fields from INDEX, and would read it again.
void ADVANCE(int ASLOT, const char* AOVERFLOWLINE) {
    if (ASLOT <= STACKLAST - 1)
        INDEX = WRAP16(ASLOT + 1);
    else
        STACKFULL(AOVERFLOWLINE);
}

}  // namespace

void CLEARMOBILITY() { MOBILITY = {}; }

// The pushes read everything they need before they write the record, for
// the same reason.
void SAVEMOVE(SQUARETYPE AFROM, SQUARETYPE ATO) {
    // Mobility counts the quiet moves of rooks and bishops only.
    const PIECETYPE PIECE = BOARD(AFROM);
    if ((SIDETOMOVE == 1 && (PIECE == BISHOP || PIECE == ROOK)) ||
        (SIDETOMOVE == -1 && (PIECE == -BISHOP || PIECE == -ROOK)))
        MOBILITY(DEPTH) = WRAP16(MOBILITY(DEPTH) + CENTERTABLE(ATO));

    const int SLOT = INDEX;
    const std::int16_t SCORE = WRAP16(MATCHBONUS(AFROM, ATO));
    MOVESTACK(SLOT) = {AFROM, ATO, 0, 0, 0, 0, SCORE};
    ADVANCE(SLOT, " ERROR: Move stack overflowed");
}

void SAVECAPTUREMOVE(SQUARETYPE AFROM, SQUARETYPE ATO) {
    const int VICTIM = BOARD(ATO) < 0 ? -BOARD(ATO) : BOARD(ATO);
    if (VICTIM == KING) return;
    const int ATTACKER = BOARD(AFROM) < 0 ? -BOARD(AFROM) : BOARD(AFROM);

    const int SLOT = INDEX;
    // The victim counts in full, the attacker by an eighth (cut towards zero).
    int SCORE = PIECEMATERIAL(VICTIM) - PIECEMATERIAL(ATTACKER) / 8;
    // Taking back on the square where the opponent just captured.
    if (DEPTH > 0 && ATO == TOFIELD(DEPTH - 1)) SCORE += RECAPTUREBONUS;
    SCORE += MATCHBONUS(AFROM, ATO);
    MOVESTACK(SLOT) = {AFROM, ATO, WRAP16(VICTIM), 0, 0, 0, WRAP16(SCORE)};
    ADVANCE(SLOT, "ERROR: Move stack overflow");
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
    ADVANCE(INDEX, "ERROR: Move stack overflow");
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
