// The square sets built at compile time agree with walking the board's own
// direction table, square by square.
#include <gtest/gtest.h>

#include <string>

#include "board/geometry.h"
#include "board/state.h"

namespace {

// The row and file tests together leave out the border: 29 and 30 lie between 21 and 98, but their
// last digits 9 and 0 are no file.
bool ISPLAYING(int ASQUARE) { return ASQUARE >= 21 && ASQUARE <= 98 && ASQUARE % 10 >= 1 && ASQUARE % 10 <= 8; }

// Needs a playing square: SQUAREBIT gives -1 for the border, and a shift by -1 is undefined.
SQUARESET ONLY(int ASQUARE) { return SQUARESET{1} << SQUAREBIT(ASQUARE); }

}  // namespace

TEST(Geometry, BitsAndSquares) {
    int BIT = 0;
    for (int S = 0; S <= 119; S++) {
        if (!ISPLAYING(S)) {
            EXPECT_EQ(SQUAREBIT(S), -1) << S;
            EXPECT_EQ(SETOF(S), 0u) << S;
            continue;
        }
        // Playing squares in ascending order take the bits in ascending order.
        EXPECT_EQ(SQUAREBIT(S), BIT) << S;
        EXPECT_EQ(BITSQUARE(BIT), S);
        EXPECT_EQ(SETOF(S), SQUARESET{1} << BIT) << S;
        EXPECT_EQ(ROWOFBIT(BIT), S / 10) << S;
        EXPECT_EQ(FILEOFBIT(BIT), S % 10) << S;
        BIT++;
    }
    // Eight rows of eight files, so square 21 took bit 0, 31 bit 8 and 98 bit 63.
    EXPECT_EQ(BIT, 64);
}

TEST(Geometry, SetsFollowTheDirectionTable) {
    for (int S = 21; S <= 98; S++) {
        if (!ISPLAYING(S)) continue;
        const int B = SQUAREBIT(S);
        SQUARESET KNIGHTS = 0, KINGS = 0, DIAGONALS = 0, ORTHOGONALS = 0;
        // Directions 0 to 3 are the diagonals, 4 to 7 the straight lines, 8 to 15 the knight's
        // jumps.
        for (int I = 0; I <= 15; I++) {
            SQUARESET RAY = 0;
            SQUARESET PASSED = 0;
            for (int T = S + OFFSET(I); ISPLAYING(T); T += OFFSET(I)) {
                if (I <= 7) {
                    // Compared before T joins PASSED, so neither end counts: going from 21 to 24
                    // by ones, the set holds 22 and 23, and for a neighbour it is empty.
                    EXPECT_EQ(BETWEEN(B)(SQUAREBIT(T)), PASSED) << S << " to " << T;
                }
                RAY |= ONLY(T);
                PASSED |= ONLY(T);
                if (I >= 8) break;  // a knight jumps once
            }
            if (I >= 8) {
                KNIGHTS |= RAY;
                continue;
            }
            EXPECT_EQ(RAYSET(I)(B), RAY) << S << " direction " << I;
            // The king takes the first step of a ray, which at the edge may already be off the
            // board.
            if (ISPLAYING(S + OFFSET(I))) KINGS |= ONLY(S + OFFSET(I));
            (I <= 3 ? DIAGONALS : ORTHOGONALS) |= RAY;
        }
        EXPECT_EQ(KNIGHTSET(B), KNIGHTS) << S;
        EXPECT_EQ(KINGSET(B), KINGS) << S;
        EXPECT_EQ(DIAGONALSET(B), DIAGONALS) << S;
        EXPECT_EQ(ORTHOGONALSET(B), ORTHOGONALS) << S;
        // Squares on no common line have nothing between them, and neither
        // has a square and itself.
        EXPECT_EQ(BETWEEN(B)(B), 0u) << S;
        // Must follow the direction loop, since only then do the two sets hold every line through
        // S.
        for (int T = 21; T <= 98; T++) {
            if (ISPLAYING(T) && (ONLY(T) & (DIAGONALS | ORTHOGONALS)) == 0) {
                EXPECT_EQ(BETWEEN(B)(SQUAREBIT(T)), 0u) << S << " and " << T;
            }
        }
    }
}

TEST(Geometry, LowestAndHighestBit) {
    // Bits 31 and 32 would show up a scan that handles just one 32-bit half. The empty set is left
    // out: the loops below stop only at a set bit.
    const SQUARESET CASES[] = {
        1, 2, 0x80000000u, SQUARESET{1} << 32, SQUARESET{1} << 63, 0x00F0000000000F00u, ~SQUARESET{0}};
    for (SQUARESET SET : CASES) {
        int LOWEST = 0, HIGHEST = 63;
        while (((SET >> LOWEST) & 1) == 0) LOWEST++;
        while (((SET >> HIGHEST) & 1) == 0) HIGHEST--;
        EXPECT_EQ(LOWESTBIT(SET), LOWEST) << SET;
        EXPECT_EQ(HIGHESTBIT(SET), HIGHEST) << SET;
        // Comparing text checks the order and the number of visits too: 0x00F0000000000F00 must
        // give "8 9 10 11 52 53 54 55 ".
        std::string VISITED, EXPECTED;
        FOREACHBIT(SET, [&VISITED](int ABIT) { VISITED += std::to_string(ABIT) + " "; });
        for (int I = 0; I <= 63; I++)
            if (((SET >> I) & 1) != 0) EXPECTED += std::to_string(I) + " ";
        EXPECT_EQ(VISITED, EXPECTED) << SET;
    }
}
