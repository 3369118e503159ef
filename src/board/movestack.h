// The move stack, where every move the engine considers lives, scored for the
// search's ordering as it is pushed, and the mobility that generation counts.
#pragma once

#include <cstdint>

#include "board/scores.h"
#include "board/state.h"

// ---- Move records ---------------------------------------------------------------

struct MOVETYPE {
    SQUARETYPE FROMFIELD;     // square the piece leaves
    SQUARETYPE TOFIELD;       // square it reaches; the king's square for castling
    PIECETYPE CAPTUREDPIECE;  // kind taken, 0 none, 1 also en passant; never a king
    PIECETYPE PROMOTEDPIECE;  // 5 queen, 4 knight, 3 bishop, 2 rook; 0 none
    std::int16_t CASTLINGNR;  // 0 none, 1 king's side, 2 queen's side
    SQUARETYPE EPFIELD;       // double step: square skipped; en passant: square of the pawn taken
    SCORETYPE VALUE;          // ordering score, higher first; HANDEDOUT once the search took it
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
constexpr SCORETYPE HANDEDOUT = -NOBOUND;

// ---- Mobility ---------------------------------------------------------------------

// Per ply: the centre-weighted quiet moves of rooks and bishops in the list
// generated last at that ply. Generation zeroes and sums it; the assessment
// reads the difference to the ply before.
extern PLYTABLE MOBILITY;

// Zeroes every ply's mobility, for a decision that must not depend on the
// ones before it.
void CLEARMOBILITY();

// ---- Pushing moves ------------------------------------------------------------------
// Each writes one record at INDEX with its ordering score and advances INDEX;
// the caller may still complete the record at INDEX - 1. The score counts the
// search's main line and killers (search/ordering.h).

void SAVEMOVE(SQUARETYPE AFROM, SQUARETYPE ATO);
void SAVECAPTUREMOVE(SQUARETYPE AFROM, SQUARETYPE ATO);
void SAVEENPASSANTMOVE(SQUARETYPE AFROM, SQUARETYPE ATO, SQUARETYPE AEP);
void SAVEPROMOTION(SQUARETYPE AFROM, SQUARETYPE ATO);
