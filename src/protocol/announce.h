// The engine's turn in the XBoard dialogue.
#pragma once

#include "search/decision.h"

// Decides and plays the engine's move (DECIDEMOVE) and sends it: "move
// e2e4", with a mate announcement when a mate is in sight; without a legal
// move it sends the result instead. Returns the decision, for the tools.
DECISIONTYPE COMPUTERMOVE();
