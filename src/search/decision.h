// The root of the search: decides, plays and announces the engine's move.
#pragma once

// Searches the root moves in iterations of one to MINDEPTH plies, plays the
// best one for the game and sends it, with a mate announcement when a mate
// is in sight; without a legal move it sends the result instead.
void COMPUTERMOVE();
