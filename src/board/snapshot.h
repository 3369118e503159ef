// A copy of the whole game state, to put back after a count or a replay
// that runs on the engine's own tables: the board and its derived state,
// the per-ply tables (dead entries too) and the move stack. The search's
// memory (main line, killers) is not in it: nothing below the search writes it.
#pragma once

#include <cstdint>

#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"

// The game: the board, its derived state and the per-ply tables.
struct GAMESTATETYPE {
    CHECKEDTABLE<std::int16_t, 0, 119> BOARD;
    CHECKEDTABLE<std::int16_t, 0, 98> MOVECONTROL;
    CHECKEDTABLE<std::int16_t, 0, 2> CASTLING;
    std::int16_t WKING, BKING, SIDETOMOVE, DEPTH;
    // The board's derived state.
    CHECKEDTABLE<SQUARESET, -KING, KING> PIECEBITS;
    CHECKEDTABLE<SQUARESET, 0, 2> SIDEBITS;
    CHECKEDTABLE<BOTHCOLOURTYPES, 0, 119> PAWNCONTROLLED;
    CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> PAWNS;
    CHECKEDTABLE<BOTHCOLOURTYPES, 0, 9> ROOKS;
    // EPFIELD, MATERIALBALANCE, MATERIALTOTAL, TOFIELD, MOBILITY, STACKLIMIT.
    PLYTABLE PLIES[6];
};

// The game and the move stack.
struct SNAPSHOTTYPE {
    GAMESTATETYPE GAME;
    std::int16_t INDEX;
    CHECKEDTABLE<MOVETYPE, 0, STACKLAST> MOVESTACK;
};

// The per-ply tables in the order of SNAPSHOTTYPE::PLIES, and their names.
constexpr int SNAPSHOTPLYTABLES = 6;
extern PLYTABLE* const SNAPSHOTPLYTABLE[SNAPSHOTPLYTABLES];
extern const char* const SNAPSHOTPLYNAME[SNAPSHOTPLYTABLES];

// The game as it stands, and back.
void TAKEGAMESTATE(GAMESTATETYPE& ASTATE);
void RESTOREGAMESTATE(const GAMESTATETYPE& ASTATE);

// The game and the move stack as they stand, and back. Large (the move
// stack): keep it static.
void TAKESTATE(SNAPSHOTTYPE& ASNAPSHOT);
void RESTORESTATE(const SNAPSHOTTYPE& ASNAPSHOT);
