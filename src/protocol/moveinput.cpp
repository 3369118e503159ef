/*
 * Turns a move text into a move on the board: READMOVE splits it, FINDMOVE looks it up among the
 * generated moves, and PLAYMOVE makes it and takes it back if the king test fails. All of them
 * work on the shared engine state at ply DEPTH.
 */
#include "protocol/moveinput.h"

#include <algorithm>
#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "pelvorn.h"
#include "protocol/notation.h"

MOVETEXTTYPE READMOVE(std::string_view AMOVE) {
    MOVETEXTTYPE MOVE{};
    MOVE.FROMFIELD = FIELDNUMBER(AMOVE);
    // The size test matters: substr(2) throws on a text shorter than two characters.
    MOVE.TOFIELD = AMOVE.size() >= 2 ? FIELDNUMBER(AMOVE.substr(2)) : 0;
    MOVE.PROMOTION = AMOVE.size() >= 5 ? AMOVE[4] : '\0';
    // EXACT only reports the form; FINDMOVE does not look at it.
    MOVE.EXACT = MOVE.FROMFIELD != 0 && MOVE.TOFIELD != 0 &&
                 (AMOVE.size() == 4 || (AMOVE.size() == 5 && std::string_view("qrbn").find(AMOVE[4]) != std::string_view::npos));
    return MOVE;
}

int FINDMOVE(const MOVETEXTTYPE& AMOVE) {
    // The generator knows the rules; the first record with these squares is the move.
    GENERATEMOVES(1);
    int I = -1;
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLIMIT(DEPTH + 1) - 1; SLOT++) {
        if (MOVESTACK(SLOT).FROMFIELD == AMOVE.FROMFIELD && MOVESTACK(SLOT).TOFIELD == AMOVE.TOFIELD) {
            I = SLOT;
            break;
        }
    }
    // Promotions stand as four records: queen, knight, bishop, rook.
    if (I >= 0 && MOVESTACK(I).PROMOTEDPIECE != 0) {
        // With the queen's record in slot 40, 'b' selects 42. Capital letters match nothing here
        // and leave the queen.
        if (AMOVE.PROMOTION == 'n')
            I += 1;
        else if (AMOVE.PROMOTION == 'b')
            I += 2;
        else if (AMOVE.PROMOTION == 'r')
            I += 3;
    }
    return I;
}

bool MOVERKINGSAFE() {
    // Valid only after PERFORMMOVE, when SIDETOMOVE is already the opponent: -1 means White has
    // just moved.
    return SIDETOMOVE == -1 ? ATTACKINGFIELD(WKING, -1) == 0 : ATTACKINGFIELD(BKING, 1) == 0;
}

MOVEPLAYTYPE PLAYMOVE(const MOVETEXTTYPE& AMOVE) {
    const int I = FINDMOVE(AMOVE);
    if (I < 0) return NOSUCHMOVE;
    // The slot was found before this re-rooting and is used after it, so the record must survive
    // the call.
    INITGAMETREE();
    PERFORMMOVE(static_cast<std::int16_t>(I));

    // The only legality test: the mover's king must not stand attacked.
    if (!MOVERKINGSAFE()) {
        const bool WHITEMOVED = SIDETOMOVE == -1;
        const std::int16_t KINGSQUARE = WHITEMOVED ? WKING : BKING;
        WRITELOG(std::string(WHITEMOVED ? "** White king on " : "** Black king on ") + FIELDNOTATION(KINGSQUARE) +
                 " is being checked.");
        // Comes after the log line, which needs the side and king square of the tried move.
        TAKEBACKMOVE(static_cast<std::int16_t>(I));
        return KINGATTACKED;
    }
    return PLAYED;
}

std::int16_t INPUTMOVE(std::string_view AMOVE) {
    if (AMOVE.size() < 4) return 0;
    return PLAYMOVE(READMOVE(AMOVE)) == PLAYED ? 1 : 0;
}

bool PLAYMOVES(std::string_view AMOVES) {
    std::size_t POSITION = 0;
    while (POSITION < AMOVES.size()) {
        if (AMOVES[POSITION] == ' ') {
            POSITION++;
            continue;
        }
        // For the last word find returns npos, which min cuts to the text's length.
        const std::size_t END = std::min(AMOVES.find(' ', POSITION), AMOVES.size());
        if (INPUTMOVE(AMOVES.substr(POSITION, END - POSITION)) != 1) return false;
        INITGAMETREE();
        POSITION = END;
    }
    return true;
}
