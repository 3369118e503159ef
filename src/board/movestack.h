// The move stack, where every move the engine considers lives, and the
// ordering memory (main line and killers) that scores moves as they are pushed.
#pragma once

#include <cstdint>

#include "board/scores.h"
#include "board/state.h"

// ---- Move records ---------------------------------------------------------------

struct MOVETYPE {
    std::int16_t FROMFIELD;      // square the piece leaves
    std::int16_t TOFIELD;        // square it reaches; the king's square for castling
    std::int16_t CAPTUREDPIECE;  // kind taken, 0 none, 1 also en passant; never a king
    std::int16_t PROMOTEDPIECE;  // 5 queen, 4 knight, 3 bishop, 2 rook; 0 none
    std::int16_t CASTLINGNR;     // 0 none, 1 king's side, 2 queen's side
    std::int16_t EPFIELD;        // double step: square skipped; en passant: square of the pawn taken
    std::int16_t VALUE;          // ordering score, higher first; HANDEDOUT once the search took it
};

// Last slot of the move stack. Nineteen lists of 400 moves would still fit,
// and no position has even 340 pseudo-legal moves.
constexpr int STACKLAST = 8000;

// The list of ply d occupies slots STACKLIMIT(d) .. STACKLIMIT(d + 1) - 1, in
// the order the moves were pushed; that order breaks ties between scores.
extern CHECKEDTABLE<MOVETYPE, 0, STACKLAST> MOVESTACK;
extern std::int16_t INDEX;  // next free slot
extern PLYTABLE STACKLIMIT;

// The score of a move that the search has handed out already: no move can
// score this low on its own.
constexpr std::int16_t HANDEDOUT = -NOBOUND;

// ---- Ordering memory --------------------------------------------------------------

struct FROMTOTYPE {
    std::int16_t FROMFIELD;  // 0: no move, and the end of a line in MVAR
    std::int16_t TOFIELD;
};

struct KILLERTYPE {
    FROMTOTYPE KILLER1;  // the move of the latest cut-off at this ply
    FROMTOTYPE KILLER2;  // the KILLER1 before it
};

// MVAR(r)(c): the best line found below the node at ply r, from column r on.
// Row 0 is the main line of the root, which orders the moves of every ply.
// Zero at start and never cleared, nor is KILLERTAB.
extern CHECKEDTABLE<CHECKEDTABLE<FROMTOTYPE, 0, MAXPLY>, 0, MAXPLY> MVAR;
extern CHECKEDTABLE<KILLERTYPE, 0, MAXPLY> KILLERTAB;

// ---- Pushing moves ------------------------------------------------------------------
// Each writes one record at INDEX with its ordering score and advances INDEX;
// the caller may still complete the record at INDEX - 1.

void SAVEMOVE(std::int16_t AFROM, std::int16_t ATO);
void SAVECAPTUREMOVE(std::int16_t AFROM, std::int16_t ATO);
void SAVEENPASSANTMOVE(std::int16_t AFROM, std::int16_t ATO, std::int16_t AEP);
void SAVEPROMOTION(std::int16_t AFROM, std::int16_t ATO);

// ---- Scores for a generation that writes its records itself ----------------------------

// The ordering bonus that SAVEMOVE gives the move AFROM-ATO at ply DEPTH:
// for the main line's move, then the two killers; 0 for any other.
int ORDERINGBONUS(std::int16_t AFROM, std::int16_t ATO);
// False when no move from AFROM can earn an ordering bonus at ply DEPTH, so
// that each of its quiet moves scores 0 without a look at the three moves.
bool MAYEARNBONUS(std::int16_t AFROM);
