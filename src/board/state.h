// The board, the game state and the constant tables. Every routine of the
// engine reads them directly; a new game (board/game.h), FEN set-up and
// making moves write the game state.
#pragma once

#include <cstdint>

#include "board/squares.h"
#include "board/table.h"
#include "board/types.h"

// ---- Codes ------------------------------------------------------------------
// Squares, pieces and sides as board/types.h describes them.

constexpr PIECETYPE EMPTY = 0;
constexpr PIECETYPE PAWN = 1;
constexpr PIECETYPE ROOK = 2;
constexpr PIECETYPE BISHOP = 3;
constexpr PIECETYPE KNIGHT = 4;
constexpr PIECETYPE QUEEN = 5;
constexpr PIECETYPE KING = 6;
constexpr PIECETYPE BORDER = 100;

constexpr int MAXPLY = 19;  // per-ply tables hold plies 0..19

using PLYTABLE = CHECKEDTABLE<std::int16_t, 0, MAXPLY>;

// ---- Game state ---------------------------------------------------------------

// Piece code on every square; the border always holds 100.
extern CHECKEDTABLE<PIECETYPE, 0, 119> BOARD;
// Squares of the two kings.
extern SQUARETYPE WKING;
extern SQUARETYPE BKING;
// Side to move in the position on BOARD.
extern SIDETYPE SIDETOMOVE;
// Ply of the position on BOARD; 0 is the root of the current line.
extern std::int16_t DEPTH;

// Per ply, entry d describing the position at ply d; entries above DEPTH are dead.
extern PLYTABLE EPFIELD;          // square skipped by the double step that made ply d, else 0
extern PLYTABLE MATERIALBALANCE;  // material of the side to move minus its opponent's
extern PLYTABLE MATERIALTOTAL;    // non-pawn, non-king material of both sides
extern PLYTABLE TOFIELD;          // destination of the move that made ply d; entry 0 stays 0

// Moves of the current line that started or ended on each square; a count
// above 0 on a king or rook home square withdraws castling on that side.
extern CHECKEDTABLE<std::int16_t, 0, 98> MOVECONTROL;
// Index side + 1: 1 while that side's castling move is on the board.
extern CHECKEDTABLE<std::int16_t, 0, 2> CASTLING;

// ---- Constant tables ----------------------------------------------------------

struct PIECEOFFSETTYPE {
    std::int16_t START;      // first OFFSET index of the piece kind
    std::int16_t ENDS;       // last OFFSET index, inclusive
    std::int16_t LONGPATHS;  // 1: slides on until blocked
};

extern const CHECKEDTABLE<std::int16_t, 0, 15> OFFSET;
extern const CHECKEDTABLE<PIECEOFFSETTYPE, 0, 6> FIGOFFSET;
extern const CHECKEDTABLE<char, 0, 6> FIGSYMBOL;
extern const CHECKEDTABLE<SCORETYPE, 0, 6> PIECEMATERIAL;
extern const CHECKEDTABLE<std::int16_t, 0, 98> CENTERTABLE;
