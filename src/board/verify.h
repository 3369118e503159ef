// The hook of a verify build (PELVORN_VERIFY): the re-rooting and the search
// call it at every position, and the tests' support defines it, holding
// every fast form against its plain form there. Other builds neither call
// nor define it.
#pragma once

#include "board/types.h"

// Stops the program when a fast form disagrees with its plain form in the
// position on the board, searched with the window AALPHA..ABETA.
void VERIFYNODE(SCORETYPE AALPHA, SCORETYPE ABETA);
