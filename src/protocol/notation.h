// Square indices to and from coordinate text ("e4").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The two-character text of a playing square, "--" for anything else.
std::string FIELDNOTATION(std::int16_t AFIELD);

// The square named by the first two characters of AFIELD, 0 when they name none.
std::int16_t FIELDNUMBER(std::string_view AFIELD);
