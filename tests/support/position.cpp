/*
 * Plays a line by matching each text against the engine's freshly generated list, so that
 * PERFORMMOVE gets a slot of the current ply.
 */
#include "support/position.h"

#include <cstdint>
#include <sstream>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"

bool DESCEND(std::string_view AMOVES) {
    std::istringstream WORDS{std::string(AMOVES)};
    std::string TEXT;
    while (WORDS >> TEXT) {
        GENERATEMOVES(1);
        int SLOT = STACKLIMIT(DEPTH);
        while (SLOT < STACKLIMIT(DEPTH + 1) && MOVETEXT(SLOT) != TEXT) SLOT++;
        // Moves made before the unmatched text stay made.
        if (SLOT == STACKLIMIT(DEPTH + 1)) return false;
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
    }
    return true;
}

std::string MOVETEXT(int ASLOT) { return MOVENOTATION(MOVESTACK(ASLOT)); }
