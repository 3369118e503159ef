// The push routines: records, ordering scores, the mobility count and the
// end of the program on a full stack.
#include <gtest/gtest.h>

#include <cstdio>

#include "board/movestack.h"
#include "board/state.h"
#include "search/ordering.h"
#include "support/board_check.h"
#include "support/position.h"

namespace {

// Kings out of the way on a8 and h1; each test puts the pieces it needs on
// the board directly.
constexpr const char* kBareKings = "k7/8/8/8/8/8/8/7K w - - 0 1";

class MoveStack : public ::testing::Test {
protected:
    void SetUp() override {
        FRESHGAME();
        ASSERT_TRUE(SETPOSITION(kBareKings));
    }
    void TearDown() override { FRESHGAME(); }
};

void EXPECTRECORD(int slot, const MOVETYPE& expected) {
    const MOVETYPE& m = MOVESTACK(slot);
    EXPECT_EQ(m.FROMFIELD, expected.FROMFIELD) << "slot " << slot;
    EXPECT_EQ(m.TOFIELD, expected.TOFIELD) << "slot " << slot;
    EXPECT_EQ(m.CAPTUREDPIECE, expected.CAPTUREDPIECE) << "slot " << slot;
    EXPECT_EQ(m.PROMOTEDPIECE, expected.PROMOTEDPIECE) << "slot " << slot;
    EXPECT_EQ(m.CASTLINGNR, expected.CASTLINGNR) << "slot " << slot;
    EXPECT_EQ(m.EPFIELD, expected.EPFIELD) << "slot " << slot;
    EXPECT_EQ(m.VALUE, expected.VALUE) << "slot " << slot;
}

// A record full of values no push writes, to see what a push overwrote.
constexpr MOVETYPE kJunk = {11, 12, 13, 14, 15, 16, 17};

}  // namespace

// Only the first match among main line, killer 1 and killer 2 counts; a
// match needs both squares.
TEST_F(MoveStack, QuietMoveBonusComesFromTheFirstMatchOnly) {
    const FROMTOTYPE move = {22, 43}, none = {0, 0}, sameFrom = {22, 44}, sameTo = {23, 43};
    struct Case {
        const char* name;
        FROMTOTYPE pv, killer1, killer2;
        int value;
    } const cases[] = {
        {"no match", none, none, none, 0},
        {"killer 2", none, none, move, 150},
        {"killer 1", none, move, none, 250},
        {"main line", move, none, none, 500},
        {"both killers", none, move, move, 250},
        {"main line and killer 1", move, move, none, 500},
        {"all three", move, move, move, 500},
        {"from-square only", sameFrom, sameFrom, sameFrom, 0},
        {"to-square only", sameTo, sameTo, sameTo, 0},
    };
    BOARD(22) = KNIGHT;
    DEPTH = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MVAR(0)(3) = c.pv;
        KILLERTAB(3) = {c.killer1, c.killer2};
        INDEX = 40;
        SAVEMOVE(move.FROMFIELD, move.TOFIELD);
        EXPECT_EQ(INDEX, 41);
        EXPECTRECORD(40, {22, 43, 0, 0, 0, 0, static_cast<std::int16_t>(c.value)});
    }
}

// The memory of ply DEPTH is read: row 0 of the main line at column DEPTH,
// taken as it stands even behind the line's end marker, and the killers of
// this ply only.
TEST_F(MoveStack, BonusReadsTheMemoryOfThisPly) {
    BOARD(22) = KNIGHT;
    DEPTH = 3;
    auto pushValue = [] {
        INDEX = 0;
        SAVEMOVE(22, 43);
        return MOVESTACK(0).VALUE;
    };
    MVAR(0)(1) = {0, 0};  // the recorded line ends at column 1
    MVAR(0)(3) = {22, 43};
    EXPECT_EQ(pushValue(), 500);
    MVAR(0)(3) = {0, 0};
    MVAR(0)(2) = {22, 43};
    MVAR(0)(4) = {22, 43};
    MVAR(3)(3) = {22, 43};
    KILLERTAB(2) = {{22, 43}, {22, 43}};
    KILLERTAB(4) = {{22, 43}, {22, 43}};
    EXPECT_EQ(pushValue(), 0);
}

// Victim in full minus an eighth of the attacker, cut towards zero; colours
// do not matter.
TEST_F(MoveStack, CaptureScoreIsVictimMinusAnEighthOfTheAttacker) {
    struct Case {
        std::int16_t attacker, victim, side, value;
    } const cases[] = {
        {PAWN, -QUEEN, 1, 888},    {KNIGHT, -PAWN, 1, 60}, {BISHOP, -BISHOP, 1, 307}, {ROOK, -KNIGHT, 1, 263},
        {QUEEN, -PAWN, 1, -12},    {KING, -ROOK, 1, 500},  {-QUEEN, PAWN, -1, -12},   {-BISHOP, KNIGHT, -1, 282},
        {-KNIGHT, QUEEN, -1, 860}, {-ROOK, ROOK, -1, 438}, {-PAWN, BISHOP, -1, 338},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attacker << " takes " << c.victim);
        BOARD(54) = c.attacker;
        BOARD(65) = c.victim;
        SIDETOMOVE = c.side;
        INDEX = 7;
        SAVECAPTUREMOVE(54, 65);
        EXPECT_EQ(INDEX, 8);
        EXPECTRECORD(7, {54, 65, static_cast<std::int16_t>(c.victim < 0 ? -c.victim : c.victim), 0, 0, 0, c.value});
    }
}

// +300 for a capture on the square where the side's own previous move
// landed, TOFIELD(DEPTH - 1); at ply 1 that is the never-written TOFIELD(0).
TEST_F(MoveStack, RecaptureBonusAndMatchesAddToTheCaptureScore) {
    struct Case {
        const char* name;
        std::int16_t depth, tofieldPrevious, tofieldHere;
        bool pv, killer2;
        int value;
    } const cases[] = {
        {"ply 0", 0, 0, 65, false, false, 888},
        {"ply 1, opponent just captured there", 1, 0, 65, false, false, 888},
        {"ply 2, own move landed there", 2, 65, 0, false, false, 1188},
        {"ply 2, only the opponent's move landed there", 2, 44, 65, false, false, 888},
        {"ply 2, recapture on the main line", 2, 65, 0, true, false, 1688},
        {"ply 2, recapture and killer 2", 2, 65, 0, false, true, 1338},
        {"ply 5, killer 2 only", 5, 0, 0, false, true, 1038},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FRESHGAME();
        ASSERT_TRUE(SETPOSITION(kBareKings));
        BOARD(54) = PAWN;
        BOARD(65) = -QUEEN;
        DEPTH = c.depth;
        if (c.depth > 0) TOFIELD(c.depth - 1) = c.tofieldPrevious;
        TOFIELD(c.depth) = c.tofieldHere;
        if (c.pv) MVAR(0)(c.depth) = {54, 65};
        if (c.killer2) KILLERTAB(c.depth).KILLER2 = {54, 65};
        INDEX = 0;
        SAVECAPTUREMOVE(54, 65);
        EXPECT_EQ(MOVESTACK(0).VALUE, c.value);
    }
}

TEST_F(MoveStack, CaptureOfAKingIsNotPushed) {
    struct Case {
        std::int16_t attacker, king, side;
    } const cases[] = {{ROOK, -KING, 1}, {-ROOK, KING, -1}};
    for (const Case& c : cases) {
        BOARD(54) = c.attacker;
        BOARD(65) = c.king;
        SIDETOMOVE = c.side;
        MOVESTACK(9) = kJunk;
        INDEX = 9;
        SAVECAPTUREMOVE(54, 65);
        EXPECT_EQ(INDEX, 9) << c.side;
        EXPECTRECORD(9, kJunk);
    }
}

// En passant always scores 100: no recapture, main-line or killer bonus, and
// no mobility.
TEST_F(MoveStack, EnPassantRecordScoresAFlatHundred) {
    BOARD(66) = PAWN;
    BOARD(65) = -PAWN;
    DEPTH = 2;
    TOFIELD(1) = 75;
    MVAR(0)(2) = {66, 75};
    KILLERTAB(2) = {{66, 75}, {66, 75}};
    MOBILITY(2) = 17;
    MOVESTACK(3) = kJunk;
    INDEX = 3;
    SAVEENPASSANTMOVE(66, 75, 65);
    EXPECT_EQ(INDEX, 4);
    EXPECTRECORD(3, {66, 75, 1, 0, 0, 65, 100});
    EXPECT_EQ(MOBILITY(2), 17);
}

// Four consecutive records, queen, knight, bishop, rook, all with the score
// of their push routine.
TEST_F(MoveStack, PromotionPushesFourRecordsWithEqualScores) {
    struct Case {
        const char* name;
        std::int16_t side, pawnSquare, to, onTarget;
        bool pv;
        std::int16_t captured, value;
    } const cases[] = {
        {"white, quiet", 1, 87, 97, EMPTY, false, 0, 0},
        {"white, quiet, main line", 1, 87, 97, EMPTY, true, 0, 500},
        {"white, takes a rook", 1, 87, 98, -ROOK, false, ROOK, 488},
        {"white, takes a rook, main line", 1, 87, 98, -ROOK, true, ROOK, 988},
        {"black, quiet", -1, 32, 22, EMPTY, false, 0, 0},
        {"black, takes a knight", -1, 32, 21, KNIGHT, false, KNIGHT, 313},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FRESHGAME();
        ASSERT_TRUE(SETPOSITION("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
        SIDETOMOVE = c.side;
        BOARD(c.pawnSquare) = c.side;
        BOARD(c.to) = c.onTarget;
        DEPTH = 1;
        if (c.pv) MVAR(0)(1) = {c.pawnSquare, c.to};
        INDEX = 5;
        SAVEPROMOTION(c.pawnSquare, c.to);
        ASSERT_EQ(INDEX, 9);
        const std::int16_t kinds[] = {QUEEN, KNIGHT, BISHOP, ROOK};
        for (int i = 0; i < 4; i++) EXPECTRECORD(5 + i, {c.pawnSquare, c.to, c.captured, kinds[i], 0, 0, c.value});
        EXPECT_EQ(MOBILITY(1), 0);
    }
}

// Onto a king nothing is pushed, and the record below is not tagged either.
TEST_F(MoveStack, PromotionOntoAKingPushesAndTagsNothing) {
    BOARD(87) = PAWN;
    BOARD(98) = -KING;
    BOARD(91) = EMPTY;
    BKING = 98;
    MOVESTACK(4) = kJunk;
    MOVESTACK(5) = kJunk;
    INDEX = 5;
    SAVEPROMOTION(87, 98);
    EXPECT_EQ(INDEX, 5);
    EXPECTRECORD(4, kJunk);
    EXPECTRECORD(5, kJunk);
}

// Quiet moves of the side to move's rooks and bishops add the centre value
// of their destination; nothing else does.
TEST_F(MoveStack, MobilityCountsQuietRookAndBishopMoves) {
    struct Case {
        const char* name;
        std::int16_t piece, side, from, to, added;
    } const cases[] = {
        {"white rook to d4", ROOK, 1, 24, 54, 24},
        {"white bishop to f4", BISHOP, 1, 23, 56, 20},
        {"white rook to b1", ROOK, 1, 21, 22, 0},
        {"black rook to d4", -ROOK, -1, 94, 54, 24},
        {"black bishop to c6", -BISHOP, -1, 85, 73, 16},
        {"black rook, white to move", -ROOK, 1, 94, 54, 0},
        {"white rook, black to move", ROOK, -1, 24, 54, 0},
        {"white queen", QUEEN, 1, 24, 54, 0},
        {"white knight", KNIGHT, 1, 33, 54, 0},
        {"white king", KING, 1, 44, 54, 0},
        {"white pawn", PAWN, 1, 44, 54, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BOARD(c.from) = c.piece;
        SIDETOMOVE = c.side;
        DEPTH = 2;
        MOBILITY(2) = 10;
        MOBILITY(1) = 0;
        INDEX = 0;
        SAVEMOVE(c.from, c.to);
        EXPECT_EQ(MOBILITY(2), 10 + c.added);
        EXPECT_EQ(MOBILITY(1), 0);
        BOARD(c.from) = EMPTY;
    }
    // Captures never count.
    BOARD(24) = ROOK;
    BOARD(54) = -KNIGHT;
    SIDETOMOVE = 1;
    MOBILITY(2) = 10;
    SAVECAPTUREMOVE(24, 54);
    EXPECT_EQ(MOBILITY(2), 10);
}

// Slots 0..7999 take a record each; INDEX then stands at the last slot.
TEST_F(MoveStack, StackHoldsEightThousandRecordsBeforeTheLastSlot) {
    BOARD(22) = KNIGHT;
    INDEX = 0;
    for (int i = 0; i < 8000; i++) SAVEMOVE(22, 43);
    EXPECT_EQ(INDEX, 8000);
    EXPECTRECORD(7999, {22, 43, 0, 0, 0, 0, 0});
}

// A push that finds INDEX at the last slot prints the routine's line on
// standard output and ends the program with status 1.
TEST_F(MoveStack, FullStackEndsTheProgram) {
    BOARD(87) = PAWN;
    BOARD(98) = -ROOK;
    BOARD(66) = PAWN;
    BOARD(65) = -PAWN;
    struct Case {
        const char* name;
        void (*push)();
        int records;  // records one call pushes
        const char* line;
    } const cases[] = {
        {"SAVEMOVE", [] { SAVEMOVE(87, 97); }, 1, " ERROR: Move stack overflowed\n"},
        {"SAVECAPTUREMOVE", [] { SAVECAPTUREMOVE(87, 98); }, 1, "ERROR: Move stack overflow\n"},
        {"SAVEENPASSANTMOVE", [] { SAVEENPASSANTMOVE(66, 75, 65); }, 1, "ERROR: Move stack overflow\n"},
        {"SAVEPROMOTION, quiet", [] { SAVEPROMOTION(87, 97); }, 4, " ERROR: Move stack overflowed\n"},
        {"SAVEPROMOTION, capture", [] { SAVEPROMOTION(87, 98); }, 4, "ERROR: Move stack overflow\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One call still fits below the last slot; the next one ends it all.
        const CHILDRESULT result = RUNINCHILD([&c] {
            INDEX = static_cast<std::int16_t>(8000 - c.records);
            c.push();
            std::fprintf(stderr, "INDEX %d\n", INDEX);
            std::fflush(stderr);
            c.push();
            std::fprintf(stderr, "still running\n");
        });
        EXPECT_EQ(result.STATUS, 1);
        EXPECT_EQ(result.OUT, c.line);
        EXPECT_EQ(result.ERR, "INDEX 8000\n");
    }
}

// Filling the stack from an empty one: the 8001st push is the one that ends it.
TEST_F(MoveStack, FillingTheStackEndsAtThe8001stPush) {
    BOARD(22) = KNIGHT;
    const CHILDRESULT result = RUNINCHILD([] {
        INDEX = 0;
        for (int pushes = 1;; pushes++) {
            SAVEMOVE(22, 43);
            if (pushes == 8000) std::fprintf(stderr, "8000 pushes\n");
            if (pushes > 8000) std::fprintf(stderr, "push %d returned\n", pushes);
            std::fflush(stderr);
            if (pushes > 8010) return;
        }
    });
    EXPECT_EQ(result.STATUS, 1);
    EXPECT_EQ(result.OUT, " ERROR: Move stack overflowed\n");
    EXPECT_EQ(result.ERR, "8000 pushes\n");
}

// A refused king capture pushes nothing, so even on a full stack it goes on.
TEST_F(MoveStack, RefusedKingCaptureOnAFullStackGoesOn) {
    BOARD(54) = ROOK;
    BOARD(65) = -KING;
    const CHILDRESULT result = RUNINCHILD([] {
        INDEX = 8000;
        SAVECAPTUREMOVE(54, 65);
        SAVEPROMOTION(54, 65);
    });
    EXPECT_EQ(result.STATUS, 0);
    EXPECT_EQ(result.OUT, "");
}
