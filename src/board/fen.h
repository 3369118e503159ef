// Setting up a position from a FEN text, for the tools, the tests and the
// UCI front end.
#pragma once

#include <string>
#include <string_view>

// The FEN of the start position.
inline constexpr const char* STARTFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// ---- Reading a FEN ----------------------------------------------------------------
// A FEN is read in full before anything of the engine's state is touched: a
// refused text leaves the board, the game line and the search's memory as
// they were.

// Puts the position of a FEN text on the board at ply 0, as after a reset:
// pieces, side to move, en-passant square, material figures. A castling
// right that the FEN lacks becomes a move count on the rook's home square,
// which is how the engine remembers a moved rook. Returns false, changing
// nothing, for a text that is not a FEN of a board with one king a side.
// The tests set up positions that a game could never reach with it.
bool SETPOSITION(std::string_view AFEN);

// Why a FEN cannot be played from, in a few words naming the fault; empty
// when it can. Beyond the form: one king a side, no pawn on the first or
// last rank, at most 16 pieces and 8 pawns a side, the side not to move not
// in check, castling rights that the kings and rooks allow, and an
// en-passant square behind a pawn that has just stepped two squares.
std::string FENFAULT(std::string_view AFEN);

// Sets up a FEN that FENFAULT accepts as a position reached by moves the
// engine has not seen, filling the counts that moves would have left
// (returns false, changing nothing, for one it refuses):
//  - castling rights as SETPOSITION; a king off its home square counts as
//    moved (a move count on e1 or e8);
//  - a minor piece's home square (b1 c1 f1 g1, b8 c8 f8 g8) that does not
//    hold its own piece counts as developed from (a move count of 1);
//  - a side without castling rights whose king stands on its home rank on
//    the a, b, c, g or h file has castled;
//  - the en-passant square as given.
// The start position's FEN gives exactly the state of INITIALIZE.
bool SETGAMEPOSITION(std::string_view AFEN);
