#include "board/movestack.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

CHECKEDTABLE<MOVETYPE, 0, STACKLAST> MOVESTACK;
std::int16_t INDEX;
PLYTABLE STACKLIMIT;

CHECKEDTABLE<CHECKEDTABLE<FROMTOTYPE, 0, MAXPLY>, 0, MAXPLY> MVAR;
CHECKEDTABLE<KILLERTYPE, 0, MAXPLY> KILLERTAB;

namespace {

// What a move earns for standing in the main line at this ply, for being the
// first or the second killer, and for taking back on the square where the
// opponent just captured.
constexpr int MAINLINEBONUS = 500;
constexpr int KILLER1BONUS = 250;
constexpr int KILLER2BONUS = 150;
constexpr int RECAPTUREBONUS = 300;

bool SAMEMOVE(const FROMTOTYPE& AMOVE, std::int16_t AFROM, std::int16_t ATO) {
    return AMOVE.FROMFIELD == AFROM && AMOVE.TOFIELD == ATO;
}

// The bonus of the first match: the main line's move at this ply, then the
// two killers. The main line's entry is read as it stands, end marker or not.
int MATCHBONUS(std::int16_t AFROM, std::int16_t ATO) {
    if (SAMEMOVE(MVAR(0)(DEPTH), AFROM, ATO)) return MAINLINEBONUS;
    if (SAMEMOVE(KILLERTAB(DEPTH).KILLER1, AFROM, ATO)) return KILLER1BONUS;
    if (SAMEMOVE(KILLERTAB(DEPTH).KILLER2, AFROM, ATO)) return KILLER2BONUS;
    return 0;
}

}  // namespace

int ORDERINGBONUS(std::int16_t AFROM, std::int16_t ATO) { return MATCHBONUS(AFROM, ATO); }

bool MAYEARNBONUS(std::int16_t AFROM) {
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

void ADVANCE(const char* AOVERFLOWLINE) {
    if (INDEX <= STACKLAST - 1)
        INDEX++;
    else
        STACKFULL(AOVERFLOWLINE);
}

}  // namespace

void SAVEMOVE(std::int16_t AFROM, std::int16_t ATO) {
    // Mobility counts the quiet moves of rooks and bishops only.
    const std::int16_t PIECE = BOARD(AFROM);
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

void SAVECAPTUREMOVE(std::int16_t AFROM, std::int16_t ATO) {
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

void SAVEENPASSANTMOVE(std::int16_t AFROM, std::int16_t ATO, std::int16_t AEP) {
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

void SAVEPROMOTION(std::int16_t AFROM, std::int16_t ATO) {
    // A capture of a king is never pushed, so there is nothing to tag either.
    if (BOARD(ATO) == KING || BOARD(ATO) == -KING) return;
    const bool QUIET = BOARD(ATO) == EMPTY;
    // Queen first: with equal scores it is handed out first.
    for (std::int16_t PIECE : {QUEEN, KNIGHT, BISHOP, ROOK}) {
        if (QUIET)
            SAVEMOVE(AFROM, ATO);
        else
            SAVECAPTUREMOVE(AFROM, ATO);
        MOVESTACK(INDEX - 1).PROMOTEDPIECE = PIECE;
    }
}
