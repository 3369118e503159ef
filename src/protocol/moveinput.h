// Reading the GUI's moves.
#pragma once

#include <cstdint>
#include <string_view>

// Plays the move named by AMOVE ('e2e4', 'e7e8n') for the side to move.
// Returns 1 when it was played, 0 when nothing was played: no such
// pseudo-legal move, or one that leaves the mover's king attacked.
std::int16_t INPUTMOVE(std::string_view AMOVE);

// Plays space-separated coordinate moves from the current position with
// INPUTMOVE, re-rooting after each; returns false at the first refused one,
// with the moves before it played.
bool PLAYMOVES(std::string_view AMOVES);
