// The plain forms of the routines that the engine computes in a faster way:
// the square scan, the ray walk and the from-scratch recounts, as they read
// before the engine kept piece sets and incremental counts. They are the
// oracle the fast forms are compared with; nothing in the engine calls them.
#pragma once

#include <cstdint>

#include "board/pieces.h"

// The per-file and pawn-control counts, recounted from BOARD.
struct PLAINCOUNTSTYPE {
    BOTHCOLOURTYPES PAWNCONTROLLED[120];
    BOTHCOLOURTYPES PAWNS[10];
    BOTHCOLOURTYPES ROOKS[10];
};
PLAINCOUNTSTYPE PLAINCOUNTS();

// Walks the sixteen rays from AFIELD.
std::int16_t PLAINATTACKINGFIELD(std::int16_t AFIELD, std::int16_t SIDE);

// Scans the squares a1 to h8 and walks every direction of every piece,
// pushing through the engine's own push routines.
void PLAINGENERATEMOVES(std::int16_t ALLMOVES);

// Scans all 64 squares with counts recounted for the call; the pawns are
// judged by PLAINPAWNASSESSMENT. Writes INCHECK as the engine's routine does.
std::int16_t PLAINASSESSPOSITION(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t SIDE);

// The value of the pawn of ASIDE on AFIELD, from its owner's view.
std::int16_t PLAINPAWNASSESSMENT(const PLAINCOUNTSTYPE& ACOUNTS, int ASIDE, int AFIELD, int ADEVELOPED);
