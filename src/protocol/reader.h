// Reading the GUI's commands from standard input.
#pragma once

#include <cstdio>
#include <string>

// Where commands come from; nullptr stands for standard input. Tests and the
// fuzzer point it at a stream of their own.
extern std::FILE* COMMANDINPUT;

// Longest command text; a longer line is cut there and its rest is the next command.
constexpr std::size_t MAXCOMMAND = 4096;

// Reads the next command text into ACOMMAND. Returns false, with ACOMMAND
// empty, when the input ends before any character of a command.
bool READCOMMAND(std::string& ACOMMAND);
