// The main program's services: the log and the one routine that sends
// protocol lines to the GUI.
#pragma once

#include <cstdio>
#include <string_view>

// The open log in the working directory: "pelvorn.log", or "pelvorn-N.log"
// when the names before are held by engines running there (OPENLOG).
extern std::FILE* APPLOG;

// Writes one line and its line feed to the log and flushes it.
void WRITELOG(std::string_view ALINE);

// Where the lines for the GUI go, one call per line without its closing
// line feed (a board display is one call of several lines). Standard output,
// flushed at once, unless a tool or a fuzz target puts its own writer here
// to keep the engine's lines off its own standard output.
extern void (*OUTPUTWRITER)(std::string_view ALINE);

// Writes one line through OUTPUTWRITER.
void WRITEOUTPUT(std::string_view ALINE);

// Sends one protocol line: OUTPUTWRITER first, then "<- " and the line to
// the log. An ending signal that comes meanwhile takes effect after the log line.
void SEND(std::string_view AMESSAGE);

// Opens (empties or creates) the first log name that no running engine
// holds, keeps it locked while the program runs, and writes the banner.
// False, after a diagnostic on standard error, when it cannot be opened.
bool OPENLOG();

// The banner line of this build; the word size is that of the build's pointers.
const char* BANNER();

// The whole program: log, reset, command loop until "quit" or the end of
// input. Returns the exit status.
int PELVORN();
