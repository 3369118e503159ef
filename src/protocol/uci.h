// The UCI front end: UCI read as a translation into the engine's own
// dialogue, on one engine state for the life of the process, so that a
// game played the way UCI GUIs play one gets the moves the XBoard program
// plays in the same game.
//
//  - A position with the same start as the one before whose moves continue
//    the moves the engine state has seen (the GUI's and its own bestmoves)
//    plays just the new moves.
//  - Any other position is "new" (or the FEN set up), then its moves.
//  - "go" is the XBoard "go": the decision, which plays the move it finds.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// ---- Output and files ----------------------------------------------------------------

// Where the protocol lines go, one call per line without its line feed:
// standard output unless a test puts another writer here.
extern void (*UCIWRITER)(std::string_view ALINE);

// Opens the file a "Debug Log File" value names, for writing from its start;
// nullptr when it cannot. The fuzz target replaces it, so that no input
// reaches the file system.
extern std::FILE* (*UCIOPENFILE)(const std::string& ANAME);

// The deepest "go perft" served; the fuzz target lowers it.
extern int UCIPERFTLIMIT;

// ---- The dialogue ----------------------------------------------------------------------

// The state of a fresh process: the start position, no moves seen, no
// bestmove waiting, debug off, no log.
void UCIRESET();

// Handles one line from the GUI, without its line feed. Returns false once
// the line was "quit".
bool UCICOMMAND(std::string_view ALINE);

// Ends the dialogue: closes the log.
void UCIFINISH();

// Reads one line from AINPUT into ALINE, without its line feed and a
// carriage return before it. A line longer than ALIMIT bytes is read to its
// end but kept empty, with ATOOLONG set. False at the end of input.
bool UCIREADLINE(std::FILE* AINPUT, std::string& ALINE, std::size_t ALIMIT, bool& ATOOLONG);

// The whole program: lines from standard input until "quit" or its end.
// Returns the exit status.
int PELVORNUCI();
