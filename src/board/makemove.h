// Making and taking back moves of the move stack, and re-rooting the game line.
#pragma once

#include <cstdint>

// Plays the move in slot CURRMOVE and opens ply DEPTH + 1, deriving its
// material and en-passant figures from the ply before. No legality test.
void PERFORMMOVE(std::int16_t CURRMOVE);

// Undoes the move in slot CURRMOVE, made last; the per-ply entries of the
// abandoned ply are simply left behind.
void TAKEBACKMOVE(std::int16_t CURRMOVE);

// Makes the position on the board ply 0 again after a move made for the game.
void INITGAMETREE();
