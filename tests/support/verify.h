// The check that a verify build runs inside the engine.
#pragma once

#include <cstdint>

// Stops the program when a fast form disagrees with its plain form in the
// position on the board, searched with the window AALPHA..ABETA.
void VERIFYNODE(std::int16_t AALPHA, std::int16_t ABETA);
