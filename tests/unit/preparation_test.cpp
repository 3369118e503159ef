// INITASSESSMENT: per-file pawn and rook counts and the squares each side's
// pawns attack, recounted from the board.
#include <gtest/gtest.h>

#include "board/game.h"
#include "board/state.h"
#include "evaluation/preparation.h"
#include "support/position.h"

namespace {

bool playing(int square) { return square % 10 >= 1 && square % 10 <= 8; }

}  // namespace

TEST(Preparation, StartPositionCounts) {
    INITIALIZE();
    INITASSESSMENT();
    for (int file = 0; file <= 9; file++) {
        const int pawns = file >= 1 && file <= 8 ? 1 : 0;
        const int rooks = file == 1 || file == 8 ? 1 : 0;
        EXPECT_EQ(PAWNS(file).WHITE, pawns) << file;
        EXPECT_EQ(PAWNS(file).BLACK, pawns) << file;
        EXPECT_EQ(ROOKS(file).WHITE, rooks) << file;
        EXPECT_EQ(ROOKS(file).BLACK, rooks) << file;
    }
    for (int square = 21; square <= 98; square++) {
        if (!playing(square)) continue;
        // Only the third and sixth ranks are attacked; the edge files by one pawn.
        const int attackers = square % 10 == 1 || square % 10 == 8 ? 1 : 2;
        EXPECT_EQ(PAWNCONTROLLED(square).WHITE, square / 10 == 4 ? attackers : 0) << square;
        EXPECT_EQ(PAWNCONTROLLED(square).BLACK, square / 10 == 7 ? attackers : 0) << square;
    }
}

// Each call counts from scratch: a second position must not inherit
// anything from the first, and counting twice changes nothing.
TEST(Preparation, RecountsFromScratch) {
    INITIALIZE();
    INITASSESSMENT();
    // White pawns e4 and e2 (doubled), a2; black knights d5 and f5 on the
    // squares e4 attacks; a white queen on the open h-file; black rook d8.
    ASSERT_TRUE(SETPOSITION("3rk3/8/8/3n1n2/4P3/8/P3P3/4K2Q w - - 0 1"));
    for (int pass = 1; pass <= 2; pass++) {
        SCOPED_TRACE(pass);
        INITASSESSMENT();
        EXPECT_EQ(PAWNS(5).WHITE, 2);
        EXPECT_EQ(PAWNS(1).WHITE, 1);
        EXPECT_EQ(PAWNS(0).WHITE, 0);
        EXPECT_EQ(PAWNS(2).WHITE, 0);
        EXPECT_EQ(PAWNS(5).BLACK, 0);
        EXPECT_EQ(ROOKS(8).WHITE, 0);  // the queen is no rook
        EXPECT_EQ(ROOKS(4).BLACK, 1);
        EXPECT_EQ(ROOKS(1).WHITE, 0);
        // Attacked whatever stands there: d5 and f5 hold black knights.
        EXPECT_EQ(PAWNCONTROLLED(64).WHITE, 1);
        EXPECT_EQ(PAWNCONTROLLED(66).WHITE, 1);
        EXPECT_EQ(PAWNCONTROLLED(44).WHITE, 1);  // from e2
        EXPECT_EQ(PAWNCONTROLLED(42).WHITE, 1);  // from a2
        int whiteTotal = 0, blackTotal = 0;
        for (int square = 21; square <= 98; square++) {
            if (!playing(square)) continue;
            whiteTotal += PAWNCONTROLLED(square).WHITE;
            blackTotal += PAWNCONTROLLED(square).BLACK;
        }
        // a2 attacks b3 and the border; e2 and e4 two squares each.
        EXPECT_EQ(whiteTotal, 5);
        EXPECT_EQ(blackTotal, 0);
    }
}
