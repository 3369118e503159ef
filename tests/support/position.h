// Test-only set-up of positions that would be awkward to reach by moves.
#pragma once

#include <string>
#include <string_view>

// Puts the position of a FEN text on the board at ply 0: pieces, side to
// move, en-passant square, material figures. A castling right that the FEN
// lacks becomes a move count on the rook's home square, which is how the
// engine remembers a moved rook. Returns false for a malformed text.
bool SETPOSITION(std::string_view AFEN);

// The FEN of the start position.
inline constexpr const char* STARTFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Plays space-separated coordinate moves from the current position with
// INPUTMOVE, re-rooting after each; returns false at the first refused one.
bool PLAYMOVES(std::string_view AMOVES);

// Makes space-separated coordinate moves one after another without
// re-rooting, as the search does, and without asking whether they are
// legal; returns false at the first text the generator does not list.
bool DESCEND(std::string_view AMOVES);

// Wipes the search's memory between decisions (main line, killers,
// mobility), which the engine itself never clears, so that a search does not
// depend on the ones before it.
void CLEARSEARCHMEMORY();

// Perft on the engine's own generator: leaf count of legal move sequences.
unsigned long long PERFT(int ADEPTH);

// The coordinate text of the move in a slot, with a promotion letter.
std::string MOVETEXT(int ASLOT);
