// The value of a single pawn, seen from its owner.
#pragma once

#include <cstdint>

#include "board/table.h"
#include "board/types.h"

// Below this much non-pawn material (MATERIALTOTAL) the game counts as an
// ending: kings walk to the centre and passed pawns are worth far more.
// Above it pawns are judged by their squares and kings by their shelter.
constexpr int ENDINGMATERIAL = 2700;

// Square tables for white and black pawns, indexed by square (0..88).
extern const CHECKEDTABLE<SCORETYPE, 0, 88> WPFIELDVALUE;
extern const CHECKEDTABLE<SCORETYPE, 0, 88> BPFIELDVALUE;

// ACOLUMN carries the square's row (AFIELD div 10) and AROW its file
// (AFIELD mod 10); ADEVELOPED is the owner's development count. The tables
// of INITASSESSMENT must describe the current board.
SCORETYPE WPASSESSMENT(SQUARETYPE AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED);
SCORETYPE BPASSESSMENT(SQUARETYPE AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED);

// The sum over the pawns on the board of WPASSESSMENT less the sum of
// BPASSESSMENT, given the development counts of the two sides, as the
// position assessment adds them up. What follows from the pawns alone
// comes from a table of the pawn formations seen before.
int ASSESSPAWNS(int AWDEVELOPED, int ABDEVELOPED);

// Empties the pawn table, for tests that count on what it holds.
void CLEARPAWNTABLE();
