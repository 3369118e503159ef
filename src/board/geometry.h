// Square sets that depend on the board's geometry alone: the bit of each
// square, the squares a knight or king reaches, the rays of the eight
// directions and the squares between two squares. Built at compile time.
#pragma once

#include <bit>
#include <cstdint>

#include "board/squares.h"
#include "board/table.h"
#include "board/types.h"

// A set of playing squares, one bit a square: bit 8 x (rank - 1) + (file - 1),
// so a1 is bit 0, h1 bit 7, a8 bit 56. Ascending bits are ascending squares.
using SQUARESET = std::uint64_t;

// Bit of each square of the 10 x 12 board; -1 for a border square.
extern const CHECKEDTABLE<std::int8_t, 0, 119> SQUAREBIT;

// Whether the target computes in 64-bit words: the 64-bit x86 build, and
// WebAssembly, whose 64-bit operations are native even where its pointers
// have 32 bits. The 32-bit x86 build emulates them in pairs of registers.
#if defined(__wasm__)
constexpr bool WORDS64 = true;
#else
constexpr bool WORDS64 = sizeof(void*) >= 8;
#endif

// The square of each bit, for BITSQUARE: 10 x (rank + 1) + file.
inline constexpr std::uint8_t SQUAREOFBIT[64] = {
    // clang-format off
    21, 22, 23, 24, 25, 26, 27, 28,
    31, 32, 33, 34, 35, 36, 37, 38,
    41, 42, 43, 44, 45, 46, 47, 48,
    51, 52, 53, 54, 55, 56, 57, 58,
    61, 62, 63, 64, 65, 66, 67, 68,
    71, 72, 73, 74, 75, 76, 77, 78,
    81, 82, 83, 84, 85, 86, 87, 88,
    91, 92, 93, 94, 95, 96, 97, 98,
    // clang-format on
};

// The square of a bit, 0..63; the mask keeps a stray bit in bounds. With
// 64-bit words it is read from a table. The 32-bit x86 build, for which
// finding the table costs more, computes it: 10 x (rank + 1) + file is the
// bit plus two for each rank below it. Either way the compiler is told that
// the result is a playing square, so that it can drop the range checks of
// the tables the square then indexes.
constexpr SQUARETYPE BITSQUARE(int ABIT) {
    const int BIT = ABIT & 63;
    const int SQUARE = WORDS64 ? SQUAREOFBIT[BIT] : BIT + 2 * (BIT >> 3) + A1;
    if (SQUARE < A1 || SQUARE > H8) __builtin_unreachable();
    return static_cast<SQUARETYPE>(SQUARE);
}

// The set of the square alone; empty for a border square.
extern const CHECKEDTABLE<SQUARESET, 0, 119> SETOF;

// The lowest and the highest bit of a non-empty set. Without 64-bit words
// the two halves are looked at one by one, which is faster than the
// library's 64-bit routine.
inline int LOWESTBIT(SQUARESET ASET) {
    if constexpr (WORDS64) return std::countr_zero(ASET);
    const auto LOW = static_cast<std::uint32_t>(ASET);
    return LOW != 0 ? std::countr_zero(LOW) : 32 + std::countr_zero(static_cast<std::uint32_t>(ASET >> 32));
}
inline int HIGHESTBIT(SQUARESET ASET) {
    if constexpr (WORDS64) return 63 - std::countl_zero(ASET);
    const auto HIGH = static_cast<std::uint32_t>(ASET >> 32);
    return HIGH != 0 ? 63 - std::countl_zero(HIGH) : 31 - std::countl_zero(static_cast<std::uint32_t>(ASET));
}

// Calls AVISIT with every bit of ASET, in ascending order. Without 64-bit
// words the two halves are walked one by one, which saves emulating 64-bit
// arithmetic each step.
template <typename VISITOR>
void FOREACHBIT(SQUARESET ASET, VISITOR AVISIT) {
    if constexpr (WORDS64) {
        for (; ASET != 0; ASET &= ASET - 1) AVISIT(std::countr_zero(ASET));
    } else {
        for (auto LOW = static_cast<std::uint32_t>(ASET); LOW != 0; LOW &= LOW - 1) AVISIT(std::countr_zero(LOW));
        for (auto HIGH = static_cast<std::uint32_t>(ASET >> 32); HIGH != 0; HIGH &= HIGH - 1)
            AVISIT(32 + std::countr_zero(HIGH));
    }
}

// The lowest and the highest square of a non-empty set.
inline SQUARETYPE FIRSTSQUARE(SQUARESET ASET) { return BITSQUARE(LOWESTBIT(ASET)); }
inline SQUARETYPE LASTSQUARE(SQUARESET ASET) { return BITSQUARE(HIGHESTBIT(ASET)); }

// The row (2 for rank 1 .. 9 for rank 8) and the file (1 = a .. 8 = h) of
// the square of a bit, without dividing by 10.
constexpr int ROWOFBIT(int ABIT) { return (ABIT >> 3) + 2; }
constexpr int FILEOFBIT(int ABIT) { return (ABIT & 7) + 1; }

// By the bit of a square: where a knight or a king on it moves.
extern const CHECKEDTABLE<SQUARESET, 0, 63> KNIGHTSET;
extern const CHECKEDTABLE<SQUARESET, 0, 63> KINGSET;
// By the bit of a square: the squares from which a white or a black pawn
// attacks it.
extern const CHECKEDTABLE<SQUARESET, 0, 63> WHITEPAWNATTACKERS;
extern const CHECKEDTABLE<SQUARESET, 0, 63> BLACKPAWNATTACKERS;
// RAYSET(i)(b): the squares from the square of bit b in steps of OFFSET(i),
// i = 0..7, up to the edge of the board, the square itself left out.
extern const CHECKEDTABLE<CHECKEDTABLE<SQUARESET, 0, 63>, 0, 7> RAYSET;
// The four diagonal rays together, and the four orthogonal ones.
extern const CHECKEDTABLE<SQUARESET, 0, 63> DIAGONALSET;
extern const CHECKEDTABLE<SQUARESET, 0, 63> ORTHOGONALSET;
// BETWEEN(a)(b): the squares strictly between two squares on one ray; empty
// when they share none.
extern const CHECKEDTABLE<CHECKEDTABLE<SQUARESET, 0, 63>, 0, 63> BETWEEN;
