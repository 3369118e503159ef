// INITIALIZE: what a new game resets, and what it deliberately leaves alone.
#include <gtest/gtest.h>

#include "board/game.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "search/alphabeta.h"
#include "search/ordering.h"
#include "support/board_check.h"
#include "support/position.h"

namespace {

class BoardState : public ::testing::Test {
protected:
    void SetUp() override { FRESHGAME(); }
    void TearDown() override { FRESHGAME(); }
};

void EXPECTSTARTSTATE() {
    for (int s = 0; s <= 119; s++) ASSERT_EQ(BOARD(s), INITIALPOSITION(s)) << "square " << s;
    EXPECT_EQ(BOARDPLACEMENT(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
    EXPECT_EQ(WKING, 25);
    EXPECT_EQ(BKING, 95);
    EXPECT_EQ(SIDETOMOVE, 1);
    EXPECT_EQ(DEPTH, 0);
    for (int i = 0; i <= 2; i++) EXPECT_EQ(CASTLING(i), 0) << i;
    for (int s = 0; s <= 98; s++) ASSERT_EQ(MOVECONTROL(s), 0) << "square " << s;
    EXPECT_EQ(EPFIELD(0), 0);
    EXPECT_EQ(MATERIALBALANCE(0), 0);
    EXPECT_EQ(MATERIALTOTAL(0), 6500);
    EXPECT_EQ(STACKLIMIT(0), 0);
    EXPECT_EQ(CHECKDERIVEDSTATE(), "");
}

}  // namespace

TEST_F(BoardState, InitializeGivesTheStartPosition) {
    INITIALIZE();
    EXPECTSTARTSTATE();
}

// "new" in the middle of a game: the game is reset whatever state it was in,
// while the ordering memory, the move stack and the scratch per-ply entries
// keep what the previous game left in them.
TEST_F(BoardState, InitializeMidGameResetsTheGameOnly) {
    // Castling, captures and an en-passant chance leave counts, flags and
    // material figures behind.
    ASSERT_TRUE(PLAYMOVES("e2e4 d7d5 e4d5 g8f6 g1f3 f6d5 f1c4 c7c5 e1g1 d8d6 d2d4 c5d4"));
    ASSERT_EQ(CASTLING(2), 1);
    ASSERT_NE(MATERIALBALANCE(0), 0);
    // A move made for the game leaves the line at ply 1.
    ASSERT_TRUE(PLAYMOVES("b2b4"));
    GENERATEMOVES(1);
    PERFORMMOVE(static_cast<std::int16_t>(STACKLIMIT(0)));
    ASSERT_EQ(DEPTH, 1);

    CASTLING(0) = 1;
    MVAR(0)(0) = {35, 55};
    MVAR(3)(5) = {22, 43};
    KILLERTAB(2) = {{62, 53}, {31, 41}};
    TOFIELD(4) = 77;
    MOBILITY(0) = 33;
    MOBILITY(6) = 44;
    EPFIELD(5) = 46;
    MATERIALBALANCE(5) = -123;
    MATERIALTOTAL(5) = 4321;
    STACKLIMIT(0) = 13;
    STACKLIMIT(3) = 99;
    INCHECK = 1;
    MAXEXTENSION = 9;
    INDEX = 57;
    MOVESTACK(12) = {21, 31, 1, 2, 0, 0, 77};

    INITIALIZE();
    EXPECTSTARTSTATE();

    EXPECT_EQ(MVAR(0)(0).FROMFIELD, 35);
    EXPECT_EQ(MVAR(0)(0).TOFIELD, 55);
    EXPECT_EQ(MVAR(3)(5).TOFIELD, 43);
    EXPECT_EQ(KILLERTAB(2).KILLER1.FROMFIELD, 62);
    EXPECT_EQ(KILLERTAB(2).KILLER2.TOFIELD, 41);
    EXPECT_EQ(TOFIELD(4), 77);
    EXPECT_EQ(TOFIELD(1), MOVESTACK(STACKLIMIT(0)).TOFIELD);
    EXPECT_EQ(MOBILITY(0), 33);
    EXPECT_EQ(MOBILITY(6), 44);
    EXPECT_EQ(EPFIELD(5), 46);
    EXPECT_EQ(MATERIALBALANCE(5), -123);
    EXPECT_EQ(MATERIALTOTAL(5), 4321);
    EXPECT_EQ(STACKLIMIT(3), 99);
    EXPECT_EQ(INCHECK, 1);
    EXPECT_EQ(MAXEXTENSION, 9);
    EXPECT_EQ(INDEX, 57);
    EXPECT_EQ(MOVESTACK(12).VALUE, 77);
    EXPECT_EQ(MOVESTACK(12).PROMOTEDPIECE, 2);
}

// A king or rook that leaves its home square and returns leaves a count of
// 2 there, on the home square and on the square it visited.
TEST_F(BoardState, MoveCountsRememberPiecesThatCameBack) {
    ASSERT_TRUE(PLAYMOVES("g1f3 g8f6 h1g1 f6g8 g1h1 g8f6"));
    EXPECT_EQ(MOVECONTROL(28), 2);  // h1
    EXPECT_EQ(MOVECONTROL(27), 3);  // g1: the knight left, the rook came and left
    EXPECT_EQ(MOVECONTROL(46), 1);  // f3
    EXPECT_EQ(MOVECONTROL(97), 3);  // g8
    EXPECT_EQ(MOVECONTROL(76), 3);  // f6
    EXPECT_EQ(MOVECONTROL(25), 0);
    EXPECT_EQ(CHECKDERIVEDSTATE(), "");
}

// The centre table is the same seen from either side and from either wing,
// and is even everywhere, which the assessment relies on when it halves it.
TEST_F(BoardState, CentreTableIsSymmetricAndEven) {
    for (int s = 0; s <= 98; s++) {
        const int value = CENTERTABLE(s);
        EXPECT_EQ(value % 2, 0) << s;
        if (!ISPLAYINGSQUARE(s)) {
            EXPECT_EQ(value, 0) << s;
            continue;
        }
        const int file = s % 10, rank = s / 10 - 1;
        EXPECT_EQ(value, CENTERTABLE(10 * (9 - rank + 1) + file)) << s;
        EXPECT_EQ(value, CENTERTABLE(10 * (rank + 1) + 9 - file)) << s;
    }
    EXPECT_EQ(CENTERTABLE(22), 0);
    EXPECT_EQ(CENTERTABLE(21), 4);
    EXPECT_EQ(CENTERTABLE(55), 24);
}
