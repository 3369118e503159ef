// Pseudo-legal move generation and the attack test.
#pragma once

#include <cstdint>

#include "board/types.h"

// Pushes the moves of the side to move at ply DEPTH onto the move stack,
// leaving them in slots STACKLIMIT(DEPTH) .. STACKLIMIT(DEPTH + 1) - 1.
// ALLMOVES 0 or below leaves out the quiet moves but keeps every capture,
// promotion and castling move.
void GENERATEMOVES(std::int16_t ALLMOVES);

// 1 when a piece of SIDE attacks the playing square AFIELD, else 0.
std::int16_t ATTACKINGFIELD(SQUARETYPE AFIELD, SIDETYPE SIDE);

// ---- The steps of a generation ----------------------------------------------------
// GENERATEMOVES is built of these, in this order for each list; the tests'
// plain generation, which scans the board instead of the piece sets, uses
// them too.

// The moves of the side to move's pawn on AFROM.
void GENERATEPAWNMOVES(SQUARETYPE AFROM, std::int16_t ALLMOVES);
// The moves of the side to move's piece of kind AKIND (not a pawn) on AFROM,
// walking each of its directions square by square.
void GENERATEPIECEMOVES(SQUARETYPE AFROM, PIECETYPE AKIND, std::int16_t ALLMOVES);
// The en-passant captures that the ply's en-passant square allows.
void GENERATEENPASSANT();
// The castling moves the side to move may make.
void GENERATECASTLING();
