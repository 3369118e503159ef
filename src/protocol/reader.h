// Reading the GUI's commands from standard input: the XBoard program's
// commands, and the lines of either front end.
#pragma once

#include <atomic>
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

// ---- Lines ------------------------------------------------------------------------

// The blanks between words: space and tab.
bool ISBLANK(int C);

// Reads one line from AINPUT into ALINE, without its line feed and a
// carriage return before it. A line longer than ALIMIT bytes is read to its
// end but kept empty, with ATOOLONG set. False at the end of input.
bool READLINE(std::FILE* AINPUT, std::string& ALINE, std::size_t ALIMIT, bool& ATOOLONG);

// ---- Reading while the engine thinks ---------------------------------------------------
// A thread of its own reads the lines and queues them, so that the
// dialogue can look at what came while it searches or counts.

struct INPUTLINETYPE {
    std::string TEXT;
    bool TOOLONG;  // the line was longer than the limit; TEXT is empty
    bool END;      // the input ended here; no line
};

// Starts the reading thread on AINPUT. Without threads (WebAssembly) it
// does nothing, and NEXTLINE reads AINPUT itself.
void STARTREADING(std::FILE* AINPUT, std::size_t ALIMIT);

// The next line, waiting for it; an END entry once the input has ended.
INPUTLINETYPE NEXTLINE();

// Lines queued and not yet taken: a look that costs one load.
extern std::atomic<int> PENDINGLINES;

// Ends the process with ASTATUS once standard output is flushed, without
// waiting for the reading thread, which may be blocked in a read.
[[noreturn]] void ENDREADING(int ASTATUS);
