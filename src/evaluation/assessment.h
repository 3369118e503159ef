// The static assessment of the position on the board.
#pragma once

#include <cstdint>

// The value of the position for SIDE, which must be the side to move:
// 32000 - DEPTH when SIDE can capture the enemy king (INCHECK then keeps its
// value); otherwise material plus position, and INCHECK tells whether SIDE
// is in check. AALPHA and ABETA only allow the early exit on material.
std::int16_t ASSESSPOSITION(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t SIDE);
