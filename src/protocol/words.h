// The words of a UCI line, and the GUI's text as the engine repeats it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The GUI's text as an "info string" may repeat it: printable, and short.
std::string SHOWN(std::string_view ATEXT);

// The words of a line (separated by ISBLANK), as views into it.
std::vector<std::string_view> WORDSOF(std::string_view ALINE);

// ATEXT without its leading and trailing blanks.
std::string TRIMMED(std::string_view ATEXT);

// Words AFIRST up to AEND, joined by single blanks.
std::string JOINED(const std::vector<std::string_view>& AWORDS, std::size_t AFIRST, std::size_t AEND);

// ATEXT with A to Z lowered.
std::string LOWERED(std::string_view ATEXT);

// A whole word of decimal digits, with a sign, as a number; false for
// anything else. Numbers far out of range stand at the limits.
bool NUMBEROF(std::string_view AWORD, long long& ANUMBER);
