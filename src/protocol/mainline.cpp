/*
 * Turns a search line into text by playing it on the engine's live state, between TAKESTATE and
 * RESTORESTATE. Each break leads to the restore, so no move is taken back singly.
 */
#include "protocol/mainline.h"

#include "board/makemove.h"
#include "board/snapshot.h"
#include "board/state.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"

std::string LINETEXT(const FROMTOTYPE* ALINE, const MOVETYPE& APLAYED, int& AMOVES) {
    // Static: the copy holds the move stack.
    static SNAPSHOTTYPE SAVED;
    TAKESTATE(SAVED);
    std::string TEXT;
    AMOVES = 0;
    // FINDMOVE reads STACKLIMIT(DEPTH + 1), hence the bound on DEPTH.
    for (int I = 0; I <= MAXPLY && ALINE[I].FROMFIELD != 0 && DEPTH < MAXPLY; I++) {
        MOVETEXTTYPE MOVE{ALINE[I].FROMFIELD, ALINE[I].TOFIELD, 'q', true};
        if (I == 0 && APLAYED.FROMFIELD == MOVE.FROMFIELD && APLAYED.TOFIELD == MOVE.TOFIELD &&
            APLAYED.PROMOTEDPIECE != 0)
            MOVE.PROMOTION = static_cast<char>(FIGSYMBOL(APLAYED.PROMOTEDPIECE) - 'A' + 'a');
        const int SLOT = FINDMOVE(MOVE);
        if (SLOT < 0) break;
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
        if (!MOVERKINGSAFE()) break;
        if (AMOVES++ > 0) TEXT += ' ';
        // The generated record is written, not ALINE's entry, because it holds the promotion
        // piece.
        TEXT += MOVENOTATION(MOVESTACK(SLOT));
    }
    RESTORESTATE(SAVED);
    return TEXT;
}
