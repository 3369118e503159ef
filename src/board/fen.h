// Setting up a position from a FEN text, for the tools, the tests and the
// UCI front end.
#pragma once

#include <string_view>

// The FEN of the start position.
inline constexpr const char* STARTFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Puts the position of a FEN text on the board at ply 0, as after a reset:
// pieces, side to move, en-passant square, material figures. A castling
// right that the FEN lacks becomes a move count on the rook's home square,
// which is how the engine remembers a moved rook. Returns false for a
// malformed text.
bool SETPOSITION(std::string_view AFEN);
