// WPASSESSMENT and BPASSESSMENT: one pawn's value for its owner.
#include <gtest/gtest.h>

#include "board/game.h"
#include "board/state.h"
#include "evaluation/pawns.h"
#include "evaluation/preparation.h"
#include "support/position.h"

namespace {

struct PawnCase {
    const char* name;
    const char* fen;
    int material;  // MATERIALTOTAL(0) as the case needs it; -1 keeps the board's
    int square;
    int developed;
    int expected;
};

// The routine of the pawn's colour, called the way the assessment calls it:
// the row in ACOLUMN, the file in AROW.
int assess(int square, int developed) {
    const auto field = static_cast<std::int16_t>(square);
    const auto row = static_cast<std::int16_t>(square / 10);
    const auto file = static_cast<std::int16_t>(square % 10);
    const auto dev = static_cast<std::int16_t>(developed);
    return BOARD(square) == PAWN ? WPASSESSMENT(field, row, file, dev) : BPASSESSMENT(field, row, file, dev);
}

constexpr const char* loneE5 = "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1";
constexpr const char* g4Advanced = "rnbqkbnr/pppppppp/8/8/6P1/8/PPPPPP1P/RNBQKBNR b KQkq - 0 1";
constexpr const char* backward = "4k3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1";

const PawnCase cases[] = {
    // Passed pawn in a pawn ending: 4A - isolated + 16A + 8A.
    {"lone e5, no pieces", loneE5, -1, 65, 0, 156},
    // Blocked by an enemy piece that no own pawn attacks.
    {"e5 blocked by a knight", "4k3/8/4n3/4P3/8/8/8/4K3 w - - 0 1", -1, 65, 0, 84},
    {"black e4 blocked by a knight", "4k3/8/8/8/4p3/4N3/8/4K3 w - - 0 1", -1, 55, 0, 84},
    // The two thresholds at 2700: the square table above, the large
    // passed-pawn form below, 4A and 8A at exactly 2700.
    {"e5 at 2699", loneE5, 2699, 65, 0, 108},
    {"e5 at 2700", loneE5, 2700, 65, 0, 60},
    {"e5 at 2701", loneE5, 2701, 65, 0, 62},
    // Backward on a file without enemy pawns, worse with an enemy rook on it.
    {"backward d3", backward, -1, 44, 0, 6},
    {"backward d3, rook on d8", "3rk3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", -1, 44, 0, -2},
    // A wing pawn pushed early costs 15 until four development points.
    {"g4 undeveloped", g4Advanced, -1, 57, 0, -11},
    {"g4 developed", g4Advanced, -1, 57, 4, 4},
    // The a-file's neighbour file 0 never holds a pawn: isolated without a
    // b-pawn (4A - 12), supported by one (4A + A).
    {"a3 alone", "4k3/p7/8/8/8/P7/8/4K3 w - - 0 1", -1, 41, 0, 4},
    {"a3 with b2", "4k3/p7/8/8/8/P7/1P6/4K3 w - - 0 1", -1, 41, 0, 20},
};

// The pawn table starts empty, so that each test judges the formations it
// needs itself rather than finding the verdicts of an earlier one.
class PawnAssessment : public ::testing::Test {
protected:
    void SetUp() override { CLEARPAWNTABLE(); }
};

}  // namespace

TEST_F(PawnAssessment, Examples) {
    for (const PawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SETPOSITION(c.fen));
        if (c.material >= 0) MATERIALTOTAL(0) = static_cast<std::int16_t>(c.material);
        INITASSESSMENT();
        EXPECT_EQ(assess(c.square, c.developed), c.expected);
    }
}

// Square value plus A = 3 for support, with no enemy pawn ever passing; the
// black pawns mirror the white ones.
TEST_F(PawnAssessment, StartPosition) {
    INITIALIZE();
    INITASSESSMENT();
    const int expected[] = {7, 7, 3, 3, 3, 9, 9, 9};
    for (int file = 1; file <= 8; file++) {
        EXPECT_EQ(assess(30 + file, 0), expected[file - 1]) << "white, file " << file;
        EXPECT_EQ(assess(80 + file, 0), expected[file - 1]) << "black, file " << file;
    }
}

// ASSESSPAWNS: the sum of the pawns' values, white's less black's. The
// table starts empty; each pair of positions shares its pawns, so the
// second finds them in the entry the first filled, and the second pass
// finds every one there: the terms of the other pieces (a rook behind a
// backward pawn, the rooks and a blocker of a passed pawn) and the flags of
// material and development must still come out right.
TEST_F(PawnAssessment, SumOverThePawnsWithTheTable) {
    struct SumCase {
        const char* name;
        const char* fen;
        int material;  // MATERIALTOTAL(0); -1 keeps the board's
        int whiteDeveloped, blackDeveloped;
    };
    const SumCase sums[] = {
        {"backward d3", backward, -1, 0, 0},
        {"backward d3, rook on d8", "3rk3/8/8/4p3/4P3/3P4/8/4K3 w - - 0 1", -1, 0, 0},
        {"passed e5", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", -1, 0, 0},
        {"passed e5, blocked", "4k3/8/4n3/4P3/8/8/8/4K3 w - - 0 1", -1, 0, 0},
        {"passed e5, rooks on the file", "4k3/4r3/8/4P3/8/8/8/4KR2 w - - 0 1", -1, 0, 0},
        {"passed e5, own rook behind it", "4k3/8/8/4P3/8/8/8/4R1K1 w - - 0 1", -1, 0, 0},
        {"passed e5 at 2700", "4k3/8/8/4P3/8/8/8/4R1K1 w - - 0 1", 2700, 0, 0},
        {"start", STARTFEN, -1, 0, 0},
        {"start, developed", STARTFEN, -1, 4, 4},
        {"g4 undeveloped", g4Advanced, -1, 0, 0},
        {"g4 developed", g4Advanced, -1, 4, 0},
    };
    for (int pass = 1; pass <= 2; pass++) {
        for (const SumCase& c : sums) {
            SCOPED_TRACE(::testing::Message() << c.name << ", pass " << pass);
            ASSERT_TRUE(SETPOSITION(c.fen));
            if (c.material >= 0) MATERIALTOTAL(0) = static_cast<std::int16_t>(c.material);
            int expected = 0;
            for (int square = 21; square <= 98; square++) {
                if (BOARD(square) == PAWN) expected += assess(square, c.whiteDeveloped);
                if (BOARD(square) == -PAWN) expected -= assess(square, c.blackDeveloped);
            }
            EXPECT_EQ(ASSESSPAWNS(c.whiteDeveloped, c.blackDeveloped), expected);
        }
    }
}
