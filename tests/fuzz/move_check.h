// The move-input target: a game in force mode, step by step as its bytes
// say (move_steps.h), through move input and "new" as the command loop
// calls them. At every step the engine is held to the reference game: a
// text is played exactly when the reference plays it, and does to the
// board what the reference does; a refused one leaves the position as it
// was, and only a move that leaves the mover's king attacked says so in the
// log; and the game state is right (CHECKGAMESTATE). Any difference stops
// the process with a diagnostic (std::abort). Shared by the fuzz target and
// its replay.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/movestack.h"
#include "board/state.h"
#include "search/ordering.h"
#include "game_state_check.h"
#include "move_steps.h"
#include "pelvorn.h"
#include "protocol/moveinput.h"

namespace MOVECHECK {

// What move input writes to the log during one step.
inline std::string LOGGED;

inline ssize_t LOGWRITE(void*, const char* ABUFFER, size_t ASIZE) {
    LOGGED.append(ABUFFER, ASIZE);
    return static_cast<ssize_t>(ASIZE);
}

// Points the log at LOGGED. Once per process, before the first game.
inline void OPENLOG() {
    APPLOG = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, LOGWRITE, nullptr, nullptr});
    if (APPLOG == nullptr) FAULT("cannot open the log sink");
}

// A new game in the engine and in the reference, as "new" makes it. The
// first one of an input also clears what an input before left in the tables
// that INITIALIZE does not reset, so that an input plays alike wherever it
// runs.
inline void NEWGAME(GAME& AGAME, bool AFIRST) {
    if (AFIRST) {
        for (int P = 0; P <= MAXPLY; P++)
            EPFIELD(P) = MATERIALBALANCE(P) = MATERIALTOTAL(P) = TOFIELD(P) = MOBILITY(P) = STACKLIMIT(P) = 0;
        MVAR = {};
        KILLERTAB = {};
        INDEX = 0;
    }
    INITIALIZE();
    AGAME.POSITION = REFERENCE::START();
    AGAME.HISTORY.clear();
}

// APSEUDO holds the reference's PSEUDOMOVES of the position in hand.
// Returns whether the step changed the position.
inline bool PLAYSTEP(GAME& AGAME, const REFERENCE::MOVELIST& APSEUDO, const MOVESTEPS::STEP& ASTEP) {
    STEPTEXT = ASTEP.NEW ? "new" : ASTEP.TEXT;
    if (ASTEP.NEW) {
        NEWGAME(AGAME, false);
        CHECKGAMESTATE(AGAME);
        return true;
    }
    const REFERENCE::DECISION WANTED = REFERENCE::DECIDE(AGAME.POSITION, APSEUDO, ASTEP.TEXT);
    const POSITIONCOPY BEFORE = COPYPOSITION();
    const int DEPTHBEFORE = DEPTH;
    LOGGED.clear();
    const std::int16_t ANSWER = INPUTMOVE(ASTEP.TEXT);
    std::fflush(APPLOG);
    if (ANSWER != (WANTED.PLAYED ? 1 : 0))
        FAULT("move input answers " + std::to_string(ANSWER) + ", the rules " +
              (WANTED.PLAYED ? "play it" : "refuse it"));
    if (WANTED.PLAYED) {
        REFERENCE::MAKE(AGAME.POSITION, WANTED.PLAYS);
        AGAME.HISTORY.push_back(PLAYED{WANTED.PLAYS.FROM, WANTED.PLAYS.TO, WANTED.PLAYS.CASTLE});
        if (DEPTH != 1) FAULT("played at ply " + std::to_string(DEPTH) + ", not 1");
        if (TOFIELD(1) != ENGINESQUARE(WANTED.PLAYS.TO)) FAULT("TOFIELD(1) " + std::to_string(TOFIELD(1)));
        if (!LOGGED.empty()) FAULT("played, and logged: " + LOGGED);
    } else {
        // The re-rooting comes before the move is tried: refusing a move the
        // pieces may make leaves the line at ply 0, refusing any other text
        // leaves it at its ply.
        const int DEPTHAFTER = WANTED.CHECKED ? 0 : DEPTHBEFORE;
        if (DEPTH != DEPTHAFTER) FAULT("refused, and left at ply " + std::to_string(DEPTH));
        if (!(COPYPOSITION() == BEFORE)) FAULT("refused, and the position has changed");
        std::string REMARK;
        if (WANTED.CHECKED)
            REMARK = std::string(AGAME.POSITION.SIDE == 1 ? "** White king on " : "** Black king on ") +
                     REFERENCE::SQUARETEXT(WANTED.KINGAFTER) + " is being checked.\n";
        if (LOGGED != REMARK) FAULT("refused, and logged '" + LOGGED + "', not '" + REMARK + "'");
    }
    CHECKGAMESTATE(AGAME);
    return WANTED.PLAYED;
}

// The game of the input in hand, as the reference plays it.
inline GAME GAMENOW;

// One input: a new game, then its steps.
inline void RUNMOVES(const std::uint8_t* ADATA, std::size_t ASIZE) {
    static REFERENCE::MOVELIST PSEUDO;
    STEPNUMBER = 0;
    STEPTEXT.clear();
    NEWGAME(GAMENOW, true);
    CHECKGAMESTATE(GAMENOW);
    MOVESTEPS::BYTES INPUT{ADATA, ASIZE};
    bool CHANGED = true;
    while (INPUT.MORE()) {
        STEPNUMBER++;
        if (CHANGED) REFERENCE::PSEUDOMOVES(GAMENOW.POSITION, PSEUDO);
        CHANGED = PLAYSTEP(GAMENOW, PSEUDO, MOVESTEPS::NEXTSTEP(INPUT, GAMENOW.POSITION, PSEUDO));
    }
}

}  // namespace MOVECHECK
