// Test-only helpers for positions that would be awkward to reach by moves,
// beside the engine's own FEN set-up, perft and move-list play.
#pragma once

#include <string>
#include <string_view>

#include "board/fen.h"
#include "board/perft.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"
#include "search/decision.h"

// Makes space-separated coordinate moves one after another without
// re-rooting, as the search does, and without asking whether they are
// legal; returns false at the first text the generator does not list.
bool DESCEND(std::string_view AMOVES);

// The coordinate text of the move in a slot, with a promotion letter.
std::string MOVETEXT(int ASLOT);
