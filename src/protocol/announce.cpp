/*
 * Turns the outcome of DECIDEMOVE into lines for the GUI: the three kinds without a played move
 * each send a result and return early, so only a played move reaches the mate announcement.
 */
#include "protocol/announce.h"

#include <string>

#include "board/scores.h"
#include "pelvorn.h"
#include "protocol/notation.h"
#include "search/decision.h"

DECISIONTYPE COMPUTERMOVE() {
    const DECISIONTYPE DECISION = DECIDEMOVE(MINDEPTH);
    switch (DECISION.KIND) {
        case KINGCAPTURABLE: SEND("# Checkmate!"); return DECISION;
        case NOMOVECHECKED: SEND("# Congratulations: Pelvorn is checkmated!"); return DECISION;
        case NOMOVE: SEND("# Stalemate!"); return DECISION;
        case MOVEPLAYED: break;
    }
    SEND("move " + MOVENOTATION(DECISION.MOVE));
    // In moves: the engine's moves after this one until mate, or the
    // opponent's until it mates.
    const std::int16_t VALUE = DECISION.VALUE;
    // Halving drops the remainder: a VALUE 3 below -MATED(1) gives 3 / 2, announced as 1.
    if (VALUE >= MATEBOUND)
        SEND("# I checkmate in " + std::to_string((-MATED(1) - VALUE) / 2) + " moves.");
    else if (VALUE <= -MATEBOUND)
        SEND("# I'm checkmated in " + std::to_string((VALUE - MATED(0)) / 2) + " moves.");
    return DECISION;
}
