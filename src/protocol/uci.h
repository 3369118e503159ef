// The UCI front end: UCI read as a translation into the engine's own
// dialogue, on one engine state for the life of the process, so that a
// game played the way UCI GUIs play one gets the moves the XBoard program
// plays in the same game.
//
//  - A position with the same start as the one before whose moves continue
//    the moves the engine state has seen (the GUI's and its own bestmoves)
//    plays just the new moves.
//  - Any other position is "new" (or the FEN set up), then its moves.
//  - "go" is the XBoard "go": the decision, which plays the move it finds,
//    at the depth the options or the go's own words ask for.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// ---- Output and files ----------------------------------------------------------------

// Where the protocol lines go, one call per line without its line feed:
// standard output unless a test puts another writer here.
extern void (*UCIWRITER)(std::string_view ALINE);

// Opens the file a "Debug Log File" value names, or the next free name
// after it (OPENDEBUGLOG), for writing from its start, ATAKEN getting the
// name opened; nullptr when it cannot. The fuzz target replaces it, so
// that no input reaches the file system.
extern std::FILE* (*UCIOPENFILE)(const std::string& ANAME, std::string& ATAKEN);

// The deepest "go perft" served; the fuzz target lowers it.
extern int UCIPERFTLIMIT;
// The deepest search served (DEEPESTDEPTH); the fuzz target lowers it,
// so that an input of many deep searches stays quick.
extern int UCIDEPTHLIMIT;

// ---- The dialogue ----------------------------------------------------------------------

// The state of a fresh process: the start position, no moves seen, no
// bestmove waiting, debug off, no log.
void UCIRESET();

// Handles one line from the GUI, without its line feed, then the lines
// that came while it searched or counted. Returns false once a line was
// "quit" or the input ended meanwhile.
bool UCICOMMAND(std::string_view ALINE);

// Ends the dialogue: closes the log.
void UCIFINISH();

// The whole program: lines from standard input until "quit" or its end,
// read by a thread of their own so that "isready", "stop" and "quit" are
// heard while the engine searches or counts. Ends the process, status 0,
// or returns 2 when it cannot start.
int PELVORNUCI();
