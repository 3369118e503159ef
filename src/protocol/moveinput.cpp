#include "protocol/moveinput.h"

#include <algorithm>
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "pelvorn.h"
#include "protocol/notation.h"

std::int16_t INPUTMOVE(std::string_view AMOVE) {
    if (AMOVE.size() < 4) return 0;
    const std::int16_t LFROM = FIELDNUMBER(AMOVE);
    const std::int16_t LTO = FIELDNUMBER(AMOVE.substr(2));

    // The generator knows the rules; the first record with these squares is the move.
    GENERATEMOVES(1);
    int I = -1;
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLIMIT(DEPTH + 1) - 1; SLOT++) {
        if (MOVESTACK(SLOT).FROMFIELD == LFROM && MOVESTACK(SLOT).TOFIELD == LTO) {
            I = SLOT;
            break;
        }
    }
    if (I < 0) return 0;

    // Promotions stand as four records: queen, knight, bishop, rook.
    if (MOVESTACK(I).PROMOTEDPIECE != 0 && AMOVE.size() >= 5) {
        if (AMOVE[4] == 'n')
            I += 1;
        else if (AMOVE[4] == 'b')
            I += 2;
        else if (AMOVE[4] == 'r')
            I += 3;
    }

    INITGAMETREE();
    PERFORMMOVE(static_cast<std::int16_t>(I));

    // The only legality test: the mover's king must not stand attacked.
    const bool WHITEMOVED = SIDETOMOVE == -1;
    const std::int16_t KINGSQUARE = WHITEMOVED ? WKING : BKING;
    if (ATTACKINGFIELD(KINGSQUARE, SIDETOMOVE) != 0) {
        WRITELOG(std::string(WHITEMOVED ? "** White king on " : "** Black king on ") + FIELDNOTATION(KINGSQUARE) +
                 " is being checked.");
        TAKEBACKMOVE(static_cast<std::int16_t>(I));
        return 0;
    }
    return 1;
}

bool PLAYMOVES(std::string_view AMOVES) {
    std::size_t POSITION = 0;
    while (POSITION < AMOVES.size()) {
        if (AMOVES[POSITION] == ' ') {
            POSITION++;
            continue;
        }
        const std::size_t END = std::min(AMOVES.find(' ', POSITION), AMOVES.size());
        if (INPUTMOVE(AMOVES.substr(POSITION, END - POSITION)) != 1) return false;
        INITGAMETREE();
        POSITION = END;
    }
    return true;
}
