// The fast forms of the engine held against their plain forms.
#pragma once

#include <cstdint>
#include <string>

// What the piece sets and the incremental counts get wrong about BOARD;
// empty when they agree.
std::string PIECESETPROBLEMS();

// Compares in the position on the board, and returns what differs (empty
// when nothing does): the piece sets and counts with a recount, the attack
// test with the ray walk for every square and side, both kinds of move
// generation with the square scan, the order of the hand-out of each list
// with plain scans, and the assessment with the plain one for the window
// AALPHA..ABETA and the full window. Leaves every state that a search reads
// as it found it.
std::string COMPAREFASTFORMS(std::int16_t AALPHA, std::int16_t ABETA);
