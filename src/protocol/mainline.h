// A main line of the search as the moves a GUI reads.
#pragma once

#include <string>

#include "board/movestack.h"

// The text of ALINE (ended by a FROMFIELD of 0), replayed from the
// position on the board with the engine's own generator, so that a pawn
// reaching the last rank gets its letter: the first move's APLAYED piece
// when it is that move, else a queen. The line ends early at a move that
// is none of the position, or that leaves its own king attacked: such a
// move stands there only as the search's proof of a mate or a stalemate.
// The engine's state is put back as it was; AMOVES gets the moves written.
std::string LINETEXT(const FROMTOTYPE* ALINE, const MOVETYPE& APLAYED, int& AMOVES);
