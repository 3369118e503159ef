// Reading the GUI's moves: one reading of a move text, and playing it, for
// both front ends.
#pragma once

#include <cstdint>
#include <string_view>

// A move text read once: "e2e4", "e7e8n".
struct MOVETEXTTYPE {
    std::int16_t FROMFIELD;  // 0 when the first two characters name no square
    std::int16_t TOFIELD;    // 0 when the next two name none
    char PROMOTION;          // the fifth character, '\0' when there is none
    bool EXACT;              // four characters, or five ending in q, r, b or n
};
MOVETEXTTYPE READMOVE(std::string_view AMOVE);

// The slot of the read move in the list of ply DEPTH, which it generates
// first: the first record with its squares, and for a promotion the piece
// its letter names (a queen for any other letter or none). -1 when the
// list has no such move.
int FINDMOVE(const MOVETEXTTYPE& AMOVE);

// Whether the side that just moved left its own king unattacked.
bool MOVERKINGSAFE();

enum MOVEPLAYTYPE : std::int16_t {
    PLAYED,        // made for the game, the position re-rooted before it
    NOSUCHMOVE,    // not a pseudo-legal move of the position
    KINGATTACKED,  // it would leave the mover's king attacked: logged, not played
};

// Plays a read move for the side to move, as a move of the game.
MOVEPLAYTYPE PLAYMOVE(const MOVETEXTTYPE& AMOVE);

// Plays the move named by AMOVE ('e2e4', 'e7e8n') for the side to move.
// Returns 1 when it was played, 0 when nothing was played: no such
// pseudo-legal move, or one that leaves the mover's king attacked.
std::int16_t INPUTMOVE(std::string_view AMOVE);

// Plays space-separated coordinate moves from the current position with
// INPUTMOVE, re-rooting after each; returns false at the first refused one,
// with the moves before it played.
bool PLAYMOVES(std::string_view AMOVES);
