// Pseudo-legal move generation and the attack test.
#pragma once

#include <cstdint>

// Pushes the moves of the side to move at ply DEPTH onto the move stack,
// leaving them in slots STACKLIMIT(DEPTH) .. STACKLIMIT(DEPTH + 1) - 1.
// ALLMOVES 0 or below leaves out the quiet moves but keeps every capture,
// promotion and castling move.
void GENERATEMOVES(std::int16_t ALLMOVES);

// 1 when a piece of SIDE attacks the playing square AFIELD, else 0.
std::int16_t ATTACKINGFIELD(std::int16_t AFIELD, std::int16_t SIDE);
