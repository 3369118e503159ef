// Making and taking back moves, and the re-rooting of the game line.
#include <gtest/gtest.h>

#include <string>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "search/ordering.h"
#include "support/board_check.h"
#include "support/position.h"

namespace {

class MakeMove : public ::testing::Test {
protected:
    void SetUp() override { FRESHGAME(); }
    void TearDown() override { FRESHGAME(); }
};

bool SAMELOWERPLIES(const GAMESNAPSHOT& a, const GAMESNAPSHOT& b, int upTo) {
    for (int table = 0; table < 6; table++)
        for (int d = 0; d <= upTo; d++)
            if (a.PLIES[table][d] != b.PLIES[table][d]) return false;
    return true;
}

const char* const kWhite = "r3k2r/1P4P1/8/3pP3/8/n7/4P3/R3K2R w KQkq d6 0 1";
const char* const kBlack = "r3k2r/4p3/N7/8/3Pp3/8/1p4p1/R3K2R b KQkq d3 0 1";

struct RoundTrip {
    const char* name;
    const char* fen;
    const char* move;
    std::int16_t captured, promoted, castling, recordEp;  // the record's fields
    const char* placementAfter;
    int balanceChange, totalChange;  // new ply against the negated old balance and the old total
    std::int16_t epAfter;
};

const RoundTrip kRoundTrips[] = {
    // White.
    {"white rook, en passant pending", kWhite, "a1b1", 0, 0, 0, 0, "r3k2r/1P4P1/8/3pP3/8/n7/4P3/1R2K2R", 0, 0, 0},
    {"white rook takes a knight", kWhite, "a1a3", KNIGHT, 0, 0, 0, "r3k2r/1P4P1/8/3pP3/8/R7/4P3/4K2R", -325, -325, 0},
    {"white rook takes a rook", kWhite, "h1h8", ROOK, 0, 0, 0, "r3k2R/1P4P1/8/3pP3/8/n7/4P3/R3K3", -500, -500, 0},
    {"white double step", kWhite, "e2e4", 0, 0, 0, 45, "r3k2r/1P4P1/8/3pP3/4P3/n7/8/R3K2R", 0, 0, 45},
    {"white en passant", kWhite, "e5d6", PAWN, 0, 0, 64, "r3k2r/1P4P1/3P4/8/8/n7/4P3/R3K2R", -100, 0, 0},
    {"white pawn to queen", kWhite, "b7b8q", 0, QUEEN, 0, 0, "rQ2k2r/6P1/8/3pP3/8/n7/4P3/R3K2R", -800, 900, 0},
    {"white pawn to knight", kWhite, "g7g8n", 0, KNIGHT, 0, 0, "r3k1Nr/1P6/8/3pP3/8/n7/4P3/R3K2R", -225, 325, 0},
    {"white pawn takes a rook, to queen", kWhite, "g7h8q", ROOK, QUEEN, 0, 0, "r3k2Q/1P6/8/3pP3/8/n7/4P3/R3K2R", -1300,
     400, 0},
    {"white pawn takes a rook, to bishop", kWhite, "b7a8b", ROOK, BISHOP, 0, 0, "B3k2r/6P1/8/3pP3/8/n7/4P3/R3K2R",
     -750, -150, 0},
    {"white castles short", kWhite, "e1g1", 0, 0, 1, 0, "r3k2r/1P4P1/8/3pP3/8/n7/4P3/R4RK1", 0, 0, 0},
    {"white castles long", kWhite, "e1c1", 0, 0, 2, 0, "r3k2r/1P4P1/8/3pP3/8/n7/4P3/2KR3R", 0, 0, 0},
    {"white king steps", kWhite, "e1f1", 0, 0, 0, 0, "r3k2r/1P4P1/8/3pP3/8/n7/4P3/R4K1R", 0, 0, 0},
    {"white pawn takes a knight", "4k3/8/8/8/8/5n2/4P3/K7 w - - 0 1", "e2f3", KNIGHT, 0, 0, 0, "4k3/8/8/8/8/5P2/8/K7",
     -325, -325, 0},
    {"white king takes a pawn", "4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1e2", PAWN, 0, 0, 0, "4k3/8/8/8/8/8/4K3/8", -100,
     0, 0},
    // Black.
    {"black rook, en passant pending", kBlack, "a8b8", 0, 0, 0, 0, "1r2k2r/4p3/N7/8/3Pp3/8/1p4p1/R3K2R", 0, 0, 0},
    {"black rook takes a knight", kBlack, "a8a6", KNIGHT, 0, 0, 0, "4k2r/4p3/r7/8/3Pp3/8/1p4p1/R3K2R", -325, -325, 0},
    {"black rook takes a rook", kBlack, "h8h1", ROOK, 0, 0, 0, "r3k3/4p3/N7/8/3Pp3/8/1p4p1/R3K2r", -500, -500, 0},
    {"black double step", kBlack, "e7e5", 0, 0, 0, 75, "r3k2r/8/N7/4p3/3Pp3/8/1p4p1/R3K2R", 0, 0, 75},
    {"black en passant", kBlack, "e4d3", PAWN, 0, 0, 54, "r3k2r/4p3/N7/8/8/3p4/1p4p1/R3K2R", -100, 0, 0},
    {"black pawn to queen", kBlack, "b2b1q", 0, QUEEN, 0, 0, "r3k2r/4p3/N7/8/3Pp3/8/6p1/Rq2K2R", -800, 900, 0},
    {"black pawn to rook", kBlack, "g2g1r", 0, ROOK, 0, 0, "r3k2r/4p3/N7/8/3Pp3/8/1p6/R3K1rR", -400, 500, 0},
    {"black pawn takes a rook, to knight", kBlack, "b2a1n", ROOK, KNIGHT, 0, 0, "r3k2r/4p3/N7/8/3Pp3/8/6p1/n3K2R",
     -725, -175, 0},
    {"black pawn takes a rook, to queen", kBlack, "g2h1q", ROOK, QUEEN, 0, 0, "r3k2r/4p3/N7/8/3Pp3/8/1p6/R3K2q", -1300,
     400, 0},
    {"black castles short", kBlack, "e8g8", 0, 0, 1, 0, "r4rk1/4p3/N7/8/3Pp3/8/1p4p1/R3K2R", 0, 0, 0},
    {"black castles long", kBlack, "e8c8", 0, 0, 2, 0, "2kr3r/4p3/N7/8/3Pp3/8/1p4p1/R3K2R", 0, 0, 0},
    {"black king steps", kBlack, "e8d8", 0, 0, 0, 0, "r2k3r/4p3/N7/8/3Pp3/8/1p4p1/R3K2R", 0, 0, 0},
    {"black pawn takes a pawn", "4k3/8/8/3p4/4P3/8/8/K7 b - - 0 1", "d5e4", PAWN, 0, 0, 0, "4k3/8/8/8/4p3/8/8/K7",
     -100, 0, 0},
    {"black king takes a pawn", "4k3/4P3/8/8/8/8/8/4K3 b - - 0 1", "e8e7", PAWN, 0, 0, 0, "8/4k3/8/8/8/8/8/4K3", -100,
     0, 0},
};

}  // namespace

// Every kind of move for both colours, made at ply 3 and taken back: the
// move does what it should, the figures of the new ply follow from the old
// one, nothing below the new ply is written, and taking it back restores
// everything.
TEST_F(MakeMove, RoundTripOverEveryKindOfMove) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        FRESHGAME();
        ASSERT_TRUE(SETPOSITION(c.fen));
        LIFTTOPLY(3);
        GENERATEMOVES(1);
        const int slot = FINDSLOT(c.move);
        ASSERT_GE(slot, 0) << c.move << " not generated";
        const MOVETYPE record = MOVESTACK(slot);
        EXPECT_EQ(record.CAPTUREDPIECE, c.captured);
        EXPECT_EQ(record.PROMOTEDPIECE, c.promoted);
        EXPECT_EQ(record.CASTLINGNR, c.castling);
        EXPECT_EQ(record.EPFIELD, c.recordEp);

        const GAMESNAPSHOT before = TAKESNAPSHOT();
        const std::int16_t mover = SIDETOMOVE;
        PERFORMMOVE(static_cast<std::int16_t>(slot));

        EXPECT_EQ(DEPTH, 4);
        EXPECT_EQ(SIDETOMOVE, -mover);
        EXPECT_EQ(BOARDPLACEMENT(), c.placementAfter);
        EXPECT_EQ(CHECKDERIVEDSTATE(), "");
        EXPECT_EQ(MATERIALBALANCE(4), -MATERIALBALANCE(3) + c.balanceChange);
        EXPECT_EQ(MATERIALTOTAL(4), MATERIALTOTAL(3) + c.totalChange);
        EXPECT_EQ(EPFIELD(4), c.epAfter);
        EXPECT_EQ(TOFIELD(4), record.TOFIELD);
        // Only the king's two squares are counted, also for castling.
        for (int s = 0; s <= 98; s++) {
            const int added = (s == record.FROMFIELD) + (s == record.TOFIELD);
            EXPECT_EQ(MOVECONTROL(s), before.MOVECONTROLCOPY[s] + added) << "MOVECONTROL(" << s << ")";
        }
        for (int i = 0; i <= 2; i++) {
            const int expected = c.castling != 0 && i == mover + 1 ? 1 : before.CASTLINGCOPY[i];
            EXPECT_EQ(CASTLING(i), expected) << "CASTLING(" << i << ")";
        }
        EXPECT_TRUE(SAMELOWERPLIES(before, TAKESNAPSHOT(), 3));

        TAKEBACKMOVE(static_cast<std::int16_t>(slot));
        const GAMESNAPSHOT after = TAKESNAPSHOT();
        EXPECT_TRUE(after == before) << DESCRIBEDIFFERENCE(before, after);
        EXPECT_EQ(BOARDPLACEMENT(), std::string(c.fen).substr(0, std::string(c.fen).find(' ')));
        const MOVETYPE& unchanged = MOVESTACK(slot);
        EXPECT_TRUE(unchanged.FROMFIELD == record.FROMFIELD && unchanged.TOFIELD == record.TOFIELD &&
                    unchanged.CAPTUREDPIECE == record.CAPTUREDPIECE && unchanged.EPFIELD == record.EPFIELD &&
                    unchanged.VALUE == record.VALUE);
    }
}

// A line of several moves taken back in reverse order restores the state,
// and the plies it passed through need no saved copy.
TEST_F(MakeMove, LineTakenBackInReverse) {
    ASSERT_TRUE(SETPOSITION(kWhite));
    // The root's generation writes its mobility count; the moves may not.
    GENERATEMOVES(1);
    const GAMESNAPSHOT start = TAKESNAPSHOT();
    int slots[6];
    const char* const line[6] = {"e1c1", "a3b1", "g7h8q", "e8d7", "e2e4", "d5e4"};
    for (int i = 0; i < 6; i++) {
        if (i > 0) GENERATEMOVES(1);
        slots[i] = FINDSLOT(line[i]);
        ASSERT_GE(slots[i], 0) << line[i];
        PERFORMMOVE(static_cast<std::int16_t>(slots[i]));
        ASSERT_EQ(CHECKDERIVEDSTATE(), "") << line[i];
    }
    EXPECT_EQ(BOARDPLACEMENT(), "r6Q/1P1k4/8/4P3/4p3/8/8/1nKR3R");
    EXPECT_EQ(WKING, 23);
    EXPECT_EQ(BKING, 84);
    for (int i = 5; i >= 0; i--) TAKEBACKMOVE(static_cast<std::int16_t>(slots[i]));
    const GAMESNAPSHOT end = TAKESNAPSHOT();
    EXPECT_TRUE(end == start) << DESCRIBEDIFFERENCE(start, end);
}

// A game move is made at ply 0 and folded back by the re-rooting.
TEST_F(MakeMove, GameMovesAndReRooting) {
    GENERATEMOVES(1);
    PERFORMMOVE(static_cast<std::int16_t>(FINDSLOT("e2e4")));
    EXPECT_EQ(DEPTH, 1);
    EXPECT_EQ(SIDETOMOVE, -1);
    EXPECT_EQ(EPFIELD(1), 45);
    EXPECT_EQ(MATERIALBALANCE(1), 0);
    EXPECT_EQ(MATERIALTOTAL(1), 6500);
    EXPECT_EQ(MOVECONTROL(35), 1);
    EXPECT_EQ(MOVECONTROL(55), 1);
    EXPECT_EQ(TOFIELD(1), 55);

    MOBILITY(0) = 31;
    MOBILITY(1) = 32;
    MVAR(0)(1) = {85, 65};
    KILLERTAB(0).KILLER1 = {22, 43};
    const GAMESNAPSHOT atPlyOne = TAKESNAPSHOT();
    INITGAMETREE();
    EXPECT_EQ(DEPTH, 0);
    EXPECT_EQ(EPFIELD(0), 45);
    EXPECT_EQ(MATERIALBALANCE(0), 0);
    EXPECT_EQ(MATERIALTOTAL(0), 6500);
    // Nothing else moves: the board, the side, the destination entries, the
    // mobility counts, the list bounds and the ordering memory.
    const GAMESNAPSHOT rooted = TAKESNAPSHOT();
    EXPECT_EQ(rooted.BOARDCOPY, atPlyOne.BOARDCOPY);
    EXPECT_EQ(rooted.MOVECONTROLCOPY, atPlyOne.MOVECONTROLCOPY);
    EXPECT_EQ(SIDETOMOVE, -1);
    EXPECT_EQ(TOFIELD(0), 0);
    EXPECT_EQ(TOFIELD(1), 55);
    EXPECT_EQ(MOBILITY(0), 31);
    EXPECT_EQ(MOBILITY(1), 32);
    EXPECT_EQ(STACKLIMIT(1), 20);
    EXPECT_EQ(MVAR(0)(1).FROMFIELD, 85);
    EXPECT_EQ(KILLERTAB(0).KILLER1.TOFIELD, 43);

    // At ply 0 it does nothing.
    EPFIELD(1) = 0;
    MATERIALBALANCE(1) = 77;
    MATERIALTOTAL(1) = 99;
    INITGAMETREE();
    EXPECT_EQ(DEPTH, 0);
    EXPECT_EQ(EPFIELD(0), 45);
    EXPECT_EQ(MATERIALBALANCE(0), 0);
    EXPECT_EQ(MATERIALTOTAL(0), 6500);

    // The game goes on from the new root. After 1...d5 2.exd5 Nf6 3.c4 Nxd5
    // 4.cxd5 black is a knight down at ply 0, and the en-passant square of
    // 3.c4 is gone again.
    for (const char* move : {"d7d5", "e4d5", "g8f6", "c2c4", "f6d5", "c4d5"}) {
        GENERATEMOVES(1);
        const int slot = FINDSLOT(move);
        ASSERT_GE(slot, 0) << move;
        PERFORMMOVE(static_cast<std::int16_t>(slot));
        INITGAMETREE();
        EXPECT_EQ(CHECKDERIVEDSTATE(), "") << move;
        if (std::string(move) == "c2c4") {
            EXPECT_EQ(EPFIELD(0), 43);  // c3
        }
    }
    EXPECT_EQ(MATERIALBALANCE(0), -325);
    EXPECT_EQ(MATERIALTOTAL(0), 6175);
    EXPECT_EQ(EPFIELD(0), 0);
    EXPECT_EQ(SIDETOMOVE, -1);
}
