// The engine's side of the XBoard protocol: one command per pass, then the
// engine's move when it is its turn, then a short pause.
#pragma once

#include <cstdint>

// Side the engine plays: 1, -1, or 0 for neither. "go" takes the side to
// move, "force" and "new" give up playing.
extern std::int16_t COMPUTERSIDE;

// Pause after every command, in milliseconds. The fuzzer sets it to 0.
extern int PAUSEMILLISECONDS;

// Runs until "quit" or the end of the input.
void COMMANDLOOP();
