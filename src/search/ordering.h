// The search's ordering memory: the main line and the killers that the
// search records, and what a move earns for matching them when it is pushed
// onto the move stack.
#pragma once

#include <cstdint>

#include "board/state.h"

// ---- Memory ---------------------------------------------------------------------

struct FROMTOTYPE {
    SQUARETYPE FROMFIELD;  // 0: no move, and the end of a line in MVAR
    SQUARETYPE TOFIELD;
};

struct KILLERTYPE {
    FROMTOTYPE KILLER1;  // the move of the latest cut-off at this ply
    FROMTOTYPE KILLER2;  // the KILLER1 before it
};

// MVAR(r)(c): the best line found below the node at ply r, from column r on.
// Row 0 is the main line of the root, which orders the moves of every ply.
// Only the search writes them; zero at start and never cleared by the
// engine itself, so a decision depends on every decision before it.
extern CHECKEDTABLE<CHECKEDTABLE<FROMTOTYPE, 0, MAXPLY>, 0, MAXPLY> MVAR;
extern CHECKEDTABLE<KILLERTYPE, 0, MAXPLY> KILLERTAB;

// ---- Ordering bonuses -----------------------------------------------------------
// The move stack adds them to a move's score as it writes the record: a
// second pass over every list, in the search, would cost each node more
// than the three compares do there.

// What a move earns for standing in the main line at this ply, for being the
// first or the second killer, and for taking back on the square where the
// opponent just captured.
constexpr int MAINLINEBONUS = 500;
constexpr int KILLER1BONUS = 250;
constexpr int KILLER2BONUS = 150;
constexpr int RECAPTUREBONUS = 300;

inline bool SAMEMOVE(const FROMTOTYPE& AMOVE, SQUARETYPE AFROM, SQUARETYPE ATO) {
    return AMOVE.FROMFIELD == AFROM && AMOVE.TOFIELD == ATO;
}

// The bonus of the first match at ply DEPTH: the main line's move, then the
// two killers. The main line's entry is read as it stands, end marker or not.
inline int MATCHBONUS(SQUARETYPE AFROM, SQUARETYPE ATO) {
    if (SAMEMOVE(MVAR(0)(DEPTH), AFROM, ATO)) return MAINLINEBONUS;
    if (SAMEMOVE(KILLERTAB(DEPTH).KILLER1, AFROM, ATO)) return KILLER1BONUS;
    if (SAMEMOVE(KILLERTAB(DEPTH).KILLER2, AFROM, ATO)) return KILLER2BONUS;
    return 0;
}
