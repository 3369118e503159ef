/*
 * Runs the fast and the plain routines on the same global position and turns what differs into
 * text, an empty string meaning agreement. COMPAREFASTFORMS starts with the piece sets and counts
 * and goes no further if they are wrong, then takes attacks, generation and assessment. Both forms
 * write to the same globals, so each result is copied out before the other form runs. The ply's
 * stack slots, limit, mobility and INCHECK are put back afterwards, and the assessment follows
 * that restoring because it reads the mobility that a generation overwrites.
 */
#include "support/oracle.h"

#include <vector>

#include "board/movegen.h"
#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "evaluation/preparation.h"
#include "search/alphabeta.h"
#include "search/movepick.h"
#include "support/plain.h"

namespace {

std::string SAYSQUARE(int ASQUARE) { return std::to_string(ASQUARE); }

bool SAMEPAIR(const BOTHCOLOURTYPES& A, const BOTHCOLOURTYPES& B) { return A.WHITE == B.WHITE && A.BLACK == B.BLACK; }

bool SAMERECORD(const MOVETYPE& A, const MOVETYPE& B) {
    return A.FROMFIELD == B.FROMFIELD && A.TOFIELD == B.TOFIELD && A.CAPTUREDPIECE == B.CAPTUREDPIECE &&
           A.PROMOTEDPIECE == B.PROMOTEDPIECE && A.CASTLINGNR == B.CASTLINGNR && A.EPFIELD == B.EPFIELD &&
           A.VALUE == B.VALUE;
}

// The list and mobility of one generation at ply DEPTH.
struct GENERATIONTYPE {
    std::vector<MOVETYPE> MOVES;
    std::int16_t MOBILITYCOUNT = 0;
};

// Copies the slots from STACKLIMIT(DEPTH) up to, but not including, STACKLIMIT(DEPTH + 1); equal
// limits give an empty list. A copy is needed because the next generation at this ply reuses the
// slots.
GENERATIONTYPE TAKELIST() {
    GENERATIONTYPE LIST;
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLIMIT(DEPTH + 1) - 1; SLOT++)
        LIST.MOVES.push_back(MOVESTACK(SLOT));
    LIST.MOBILITYCOUNT = MOBILITY(DEPTH);
    return LIST;
}

// The order in which NEXTBESTMOVE hands out the list just generated, against
// repeated plain scans of the scores; the scores are put back afterwards.
std::string PICKPROBLEMS() {
    const int FIRST = STACKLIMIT(DEPTH), LAST = STACKLIMIT(DEPTH + 1) - 1;
    std::vector<std::int16_t> SCORES;
    for (int SLOT = FIRST; SLOT <= LAST; SLOT++) SCORES.push_back(MOVESTACK(SLOT).VALUE);
    std::vector<int> FAST, PLAIN;
    for (int PICK = NEXTBESTMOVE(); PICK >= 0; PICK = NEXTBESTMOVE()) FAST.push_back(PICK);
    std::vector<std::int16_t> LEFT = SCORES;
    // Each pass takes the highest score left and marks it with -32000. The strict comparison lets
    // the earliest slot win a tie: scores 5, 9, 9 give FIRST + 1, FIRST + 2, FIRST. A score of
    // -32000 is never picked, so the loop ends once only marks remain.
    for (;;) {
        int BEST = -1, BESTSCORE = -32000;
        for (int I = 0; I < static_cast<int>(LEFT.size()); I++)
            if (LEFT[static_cast<std::size_t>(I)] > BESTSCORE) BESTSCORE = LEFT[static_cast<std::size_t>(BEST = I)];
        if (BEST < 0) break;
        LEFT[static_cast<std::size_t>(BEST)] = -32000;
        PLAIN.push_back(FIRST + BEST);
    }
    // SAMERECORD compares VALUE too, so the scores must be back before TAKELIST copies the list.
    for (int SLOT = FIRST; SLOT <= LAST; SLOT++)
        MOVESTACK(SLOT).VALUE = SCORES[static_cast<std::size_t>(SLOT - FIRST)];
    PICKED(DEPTH) = 0;
    return FAST == PLAIN ? "" : "the moves are handed out in another order than by plain scans; ";
}

// The fast list is handed out and copied before PLAINGENERATEMOVES starts again at
// STACKLIMIT(DEPTH). Moves must agree place by place, not just as a set, and only the first
// difference is reported. The stack is left changed; the caller restores it.
std::string GENERATIONPROBLEMS(std::int16_t ALLMOVES) {
    GENERATEMOVES(ALLMOVES);
    STARTHANDOUT();
    std::string PICKS = PICKPROBLEMS();
    if (!PICKS.empty()) return PICKS;
    const GENERATIONTYPE FAST = TAKELIST();
    PLAINGENERATEMOVES(ALLMOVES);
    const GENERATIONTYPE PLAIN = TAKELIST();
    std::string WHAT = "generation(" + std::to_string(ALLMOVES) + ")";
    if (FAST.MOBILITYCOUNT != PLAIN.MOBILITYCOUNT)
        return WHAT + " mobility " + std::to_string(FAST.MOBILITYCOUNT) + ", plain " +
               std::to_string(PLAIN.MOBILITYCOUNT) + "; ";
    if (FAST.MOVES.size() != PLAIN.MOVES.size())
        return WHAT + " has " + std::to_string(FAST.MOVES.size()) + " moves, plain " +
               std::to_string(PLAIN.MOVES.size()) + "; ";
    for (std::size_t I = 0; I < FAST.MOVES.size(); I++)
        if (!SAMERECORD(FAST.MOVES[I], PLAIN.MOVES[I]))
            return WHAT + " differs at place " + std::to_string(I) + " (" + SAYSQUARE(FAST.MOVES[I].FROMFIELD) + "-" +
                   SAYSQUARE(FAST.MOVES[I].TOFIELD) + ", plain " + SAYSQUARE(PLAIN.MOVES[I].FROMFIELD) + "-" +
                   SAYSQUARE(PLAIN.MOVES[I].TOFIELD) + "); ";
    return "";
}

std::string ASSESSMENTPROBLEMS(std::int16_t AALPHA, std::int16_t ABETA) {
    const std::int16_t STALE = INCHECK;
    // The plain form returns on a king capture without writing INCHECK. Starting both runs from 7,
    // a value other than the attack test's 0 and 1, shows when one form writes it and the other
    // does not.
    INCHECK = 7;
    const std::int16_t FAST = ASSESSPOSITION(AALPHA, ABETA, SIDETOMOVE);
    const std::int16_t FASTCHECK = INCHECK;
    INCHECK = 7;
    const std::int16_t PLAIN = PLAINASSESSPOSITION(AALPHA, ABETA, SIDETOMOVE);
    const std::int16_t PLAINCHECK = INCHECK;
    INCHECK = STALE;
    if (FAST == PLAIN && FASTCHECK == PLAINCHECK) return "";
    return "assessment(" + std::to_string(AALPHA) + ", " + std::to_string(ABETA) + ") " + std::to_string(FAST) +
           " in check " + std::to_string(FASTCHECK) + ", plain " + std::to_string(PLAIN) + " in check " +
           std::to_string(PLAINCHECK) + "; ";
}

}  // namespace

std::string PIECESETPROBLEMS() {
    std::string PROBLEMS;
    // Indexed by PIECE + KING, so -KING lands at 0 and KING at 2 * KING. SIDES uses 0 for black
    // and 2 for white, as SIDEBITS does, and leaves 1 unused.
    SQUARESET SETS[2 * KING + 1] = {};
    SQUARESET SIDES[3] = {};
    for (int S = 21; S <= 98; S++) {
        const int PIECE = BOARD(S);
        if (PIECE == EMPTY || PIECE == BORDER || PIECE < -KING || PIECE > KING) continue;
        SETS[PIECE + KING] |= SQUARESET{1} << SQUAREBIT(S);
        SIDES[PIECE > 0 ? 2 : 0] |= SQUARESET{1} << SQUAREBIT(S);
    }
    for (int PIECE = -KING; PIECE <= KING; PIECE++)
        if (PIECE != EMPTY && PIECEBITS(PIECE) != SETS[PIECE + KING])
            PROBLEMS += "PIECEBITS(" + std::to_string(PIECE) + ") disagrees with the board; ";
    for (int SIDE : {0, 2})
        if (SIDEBITS(SIDE) != SIDES[SIDE])
            PROBLEMS += "SIDEBITS(" + std::to_string(SIDE) + ") disagrees with the board; ";

    const PLAINCOUNTSTYPE COUNTS = PLAINCOUNTS();
    // Border squares are compared as well, because edge pawns count there: a white pawn on 31
    // controls 40 and 42, and 40 is off the board. Files 0 and 9 below are likewise the border
    // neighbours of files 1 and 8.
    for (int S = 0; S <= 119; S++)
        if (!SAMEPAIR(PAWNCONTROLLED(S), COUNTS.PAWNCONTROLLED[S]))
            PROBLEMS += "PAWNCONTROLLED(" + std::to_string(S) + ") disagrees with a recount; ";
    for (int F = 0; F <= 9; F++) {
        if (!SAMEPAIR(PAWNS(F), COUNTS.PAWNS[F]))
            PROBLEMS += "PAWNS(" + std::to_string(F) + ") disagrees with a recount; ";
        if (!SAMEPAIR(ROOKS(F), COUNTS.ROOKS[F]))
            PROBLEMS += "ROOKS(" + std::to_string(F) + ") disagrees with a recount; ";
    }
    return PROBLEMS;
}

std::string COMPAREFASTFORMS(std::int16_t AALPHA, std::int16_t ABETA) {
    std::string PROBLEMS = PIECESETPROBLEMS();
    if (!PROBLEMS.empty()) return PROBLEMS;

    for (std::int16_t S = 21; S <= 98; S++) {
        if (BOARD(S) == BORDER) continue;
        for (std::int16_t SIDE : {1, -1})
            if (ATTACKINGFIELD(S, SIDE) != PLAINATTACKINGFIELD(S, SIDE))
                PROBLEMS += "attack test on " + std::to_string(S) + " by " + std::to_string(SIDE) + "; ";
    }

    // The generations write above the lists of the line and the mobility of
    // this ply, which the assessment still reads: both are put back. No list
    // is generated at the last ply.
    if (DEPTH > 18) return PROBLEMS + ASSESSMENTPROBLEMS(AALPHA, ABETA);
    const std::int16_t SAVEDINDEX = INDEX, SAVEDLIMIT = STACKLIMIT(DEPTH + 1), SAVEDMOBILITY = MOBILITY(DEPTH),
                       SAVEDPICKED = PICKED(DEPTH);
    std::vector<MOVETYPE> SAVEDSLOTS;
    // Keeps at most 400 slots, fewer when STACKLAST comes first. They are written back at the same
    // offsets from STACKLIMIT(DEPTH), so that limit must not move in between.
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLAST && SLOT < STACKLIMIT(DEPTH) + 400; SLOT++)
        SAVEDSLOTS.push_back(MOVESTACK(SLOT));
    PROBLEMS += GENERATIONPROBLEMS(1);
    PROBLEMS += GENERATIONPROBLEMS(0);
    for (std::size_t I = 0; I < SAVEDSLOTS.size(); I++)
        MOVESTACK(STACKLIMIT(DEPTH) + static_cast<int>(I)) = SAVEDSLOTS[I];
    INDEX = SAVEDINDEX;
    STACKLIMIT(DEPTH + 1) = SAVEDLIMIT;
    MOBILITY(DEPTH) = SAVEDMOBILITY;
    PICKED(DEPTH) = SAVEDPICKED;

    PROBLEMS += ASSESSMENTPROBLEMS(AALPHA, ABETA);
    // With this window the plain form's early return on material alone would need a balance beyond
    // 32350 either way, so the full scan gets compared even where the caller's window cuts it
    // short.
    PROBLEMS += ASSESSMENTPROBLEMS(-32000, 32000);
    return PROBLEMS;
}
