// The score scale: hundredths of a pawn, always from the view of the side to
// move at its ply, and the special values the assessment and the search give
// each other.
#pragma once

#include <cstdint>

#include "board/table.h"
#include "board/types.h"

// The bounds of a full window, and the start of a full-width node's best value.
constexpr SCORETYPE NOBOUND = 32000;

// The side to move at ply ADEPTH can capture the enemy king: the move that
// led here was illegal. Nearer the root it is worth more.
constexpr SCORETYPE KINGCAPTURED(int ADEPTH) { return WRAP16(NOBOUND - ADEPTH); }

// The side to move at ply ADEPTH is checkmated: every move lets its king be
// captured at the next ply, -KINGCAPTURED(ADEPTH + 1).
constexpr SCORETYPE MATED(int ADEPTH) { return WRAP16(ADEPTH - (NOBOUND - 1)); }

// The values that announce a mate in sight at the root: from MATEBOUND up the
// engine mates within four moves, from -MATEBOUND down it is mated within four.
constexpr SCORETYPE MATEBOUND = 31990;
