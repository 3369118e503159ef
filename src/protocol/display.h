// The diagnostic picture of the position for "display-board".
#pragma once

#include <string>

// Thirteen "# " lines joined by line feeds, no line feed after the last:
// the board from rank 8 down, the side to move, the material balance, the
// en-passant square and what is left of each side's castling.
std::string DISPLAYBOARD();
