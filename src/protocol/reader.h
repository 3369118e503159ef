// Reading the GUI's commands from standard input.
#pragma once

#include <cstdio>
#include <string>

// Where commands come from; nullptr stands for standard input. Tests and the
// fuzzer point it at a stream of their own.
extern std::FILE* COMMANDINPUT;

// Longest command text; a longer line is cut there and its rest is the next command.
// The reader's fuzz target shrinks it (PELVORN_MAXCOMMAND), so that short inputs reach the cut.
#ifdef PELVORN_MAXCOMMAND
constexpr std::size_t MAXCOMMAND = PELVORN_MAXCOMMAND;
#else
constexpr std::size_t MAXCOMMAND = 4096;
#endif

// Reads the next command text into ACOMMAND. Returns false, with ACOMMAND
// empty, when the input ends before any character of a command.
bool READCOMMAND(std::string& ACOMMAND);
