// Square indices to and from coordinate text ("e4"), and moves as text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "board/movestack.h"

// The two-character text of a playing square, "--" for anything else.
std::string FIELDNOTATION(std::int16_t AFIELD);

// The square named by the first two characters of AFIELD, 0 when they name none.
std::int16_t FIELDNUMBER(std::string_view AFIELD);

// The coordinate text of a move: from-square, to-square and, for a
// promotion, the lower-case letter of the new piece ("e7e8q"). Castling is
// the king's move ("e1g1").
std::string MOVENOTATION(const MOVETYPE& AMOVE);
