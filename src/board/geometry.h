// Square sets that depend on the board's geometry alone: the bit of each
// square, the squares a knight or king reaches, the rays of the eight
// directions and the squares between two squares. Built at compile time.
#pragma once

#include <bit>
#include <cstdint>

#include "board/table.h"
#include "board/types.h"

// A set of playing squares, one bit a square: bit 8 x (rank - 1) + (file - 1),
// so a1 is bit 0, h1 bit 7, a8 bit 56. Ascending bits are ascending squares.
using SQUARESET = std::uint64_t;

// Bit of each square of the 10 x 12 board; -1 for a border square.
extern const CHECKEDTABLE<std::int8_t, 0, 119> SQUAREBIT;

// The square of a bit, 0..63. Computed rather than looked up, so that the
// compiler knows the result is a playing square and can drop the range
// checks of the tables it then indexes.
constexpr SQUARETYPE BITSQUARE(int ABIT) { return static_cast<SQUARETYPE>(10 * (ABIT >> 3) + (ABIT & 7) + 21); }

// The set of the square alone; empty for a border square.
extern const CHECKEDTABLE<SQUARESET, 0, 119> SETOF;

// The lowest and the highest bit of a non-empty set. A 32-bit build looks at
// the two halves itself, which is faster than the library's 64-bit routine.
inline int LOWESTBIT(SQUARESET ASET) {
    if constexpr (sizeof(void*) >= 8) return std::countr_zero(ASET);
    const auto LOW = static_cast<std::uint32_t>(ASET);
    return LOW != 0 ? std::countr_zero(LOW) : 32 + std::countr_zero(static_cast<std::uint32_t>(ASET >> 32));
}
inline int HIGHESTBIT(SQUARESET ASET) {
    if constexpr (sizeof(void*) >= 8) return 63 - std::countl_zero(ASET);
    const auto HIGH = static_cast<std::uint32_t>(ASET >> 32);
    return HIGH != 0 ? 63 - std::countl_zero(HIGH) : 31 - std::countl_zero(static_cast<std::uint32_t>(ASET));
}

// Calls AVISIT with every bit of ASET, in ascending order. A 32-bit build
// walks the two halves, which saves emulating 64-bit arithmetic each step.
template <typename VISITOR>
void FOREACHBIT(SQUARESET ASET, VISITOR AVISIT) {
    if constexpr (sizeof(void*) >= 8) {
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
// RAYSET(i)(b): the squares from the square of bit b in steps of OFFSET(i),
// i = 0..7, up to the edge of the board, the square itself left out.
extern const CHECKEDTABLE<CHECKEDTABLE<SQUARESET, 0, 63>, 0, 7> RAYSET;
// The four diagonal rays together, and the four orthogonal ones.
extern const CHECKEDTABLE<SQUARESET, 0, 63> DIAGONALSET;
extern const CHECKEDTABLE<SQUARESET, 0, 63> ORTHOGONALSET;
// BETWEEN(a)(b): the squares strictly between two squares on one ray; empty
// when they share none.
extern const CHECKEDTABLE<CHECKEDTABLE<SQUARESET, 0, 63>, 0, 63> BETWEEN;
