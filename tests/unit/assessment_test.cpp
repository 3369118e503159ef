// ASSESSPOSITION: the static value for the side to move, the king-capture
// and in-check answers, the early exit on material, the draw rule and the
// mobility step.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "evaluation/pawns.h"
#include "evaluation/preparation.h"
#include "support/plain.h"
#include "support/position.h"

namespace {

// A mark that must survive a call that stops early: INCHECK after a king capture.
constexpr std::int16_t staleCheck = 7;
constexpr std::int16_t full = 32000;
// In the columns below: leave the figure as the position sets it.
constexpr int keep = -99999;

struct AssessmentCase {
    const char* name;
    const char* fen;
    const char* moves;  // played from the FEN and re-rooted
    std::int16_t alpha, beta;
    // What moves cannot set: MATERIALBALANCE(0) and MATERIALTOTAL(0); and
    // D = MOBILITY(1) - MOBILITY(0), for the same position as ply 1 of a line.
    int balance, total, mobility;
    int expected;
    int inCheck;  // INCHECK afterwards; staleCheck when it must be left alone
};

constexpr const char* start = STARTFEN;
// Kings e1/e8 (12 - 12), rooks on the open a- and h-files (+13, -13), a
// white knight on c4 (+10): a positional value of 10, material 325.
constexpr const char* ten = "4k2r/8/8/8/2N5/8/8/R3K3 w - - 0 1";
// The rook on a1 (+13) against a black knight on h8 (-2): 11, material 175.
constexpr const char* eleven = "4k2n/8/8/8/8/8/8/R3K3 w - - 0 1";

const AssessmentCase cases[] = {
    // name, FEN, moves, window, balance, total, D: value, INCHECK
    {"start, white", start, "", -full, full, keep, keep, keep, 0, 0},
    {"start, black", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "", -full, full, keep, keep, keep, 0,
     0},
    // Pawns +19 and kings -15 in white's terms, negated for black.
    {"after e2e4", start, "e2e4", -full, full, keep, keep, keep, -4, 0},
    // Kings 12 - 12, the passed e5 pawn 156, material 100.
    {"king and pawn", "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, 256, 0},
    // The opposition favours the side not to move: -30 or +30.
    {"opposition, white to move", "8/8/4k3/8/4K3/8/7P/8 w - - 0 1", "", -full, full, keep, keep, keep, 146, 0},
    {"opposition, black to move", "8/8/4k3/8/4K3/8/7P/8 b - - 0 1", "", -full, full, keep, keep, keep, -206, 0},
    // Insufficient material, and a rook that is not.
    {"king and bishop", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", "", -full, full, keep, keep, keep, 0, 0},
    {"king and rook on d3", "4k3/8/8/8/8/3R4/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, 517, 0},
    {"bishop against knight", "4k1n1/8/8/8/8/8/8/2B1K3 w - - 0 1", "", -full, full, keep, keep, keep, 0, 0},
    {"bishop against bishop: 700 of pieces", "4k1b1/8/8/8/8/8/8/K1B5 w - - 0 1", "", -full, full, keep, keep, keep, 0,
     0},
    // The early exit needs the material more than 350 outside the window
    // and more than 700 of pieces on the board.
    {"exit above at 361", start, "", -10, 10, 361, keep, keep, 361, 0},
    {"no exit at 360", start, "", -10, 10, 360, keep, keep, 360, 0},
    {"exit below at -361", start, "", -10, 10, -361, keep, keep, -361, 0},
    {"no exit at -360", start, "", -10, 10, -360, keep, keep, -360, 0},
    {"no exit with 700 of pieces", start, "", -10, 10, 1000, 700, keep, 1000, 0},
    // The bounds must not wrap: -32767 - 350 lies below every balance.
    {"widest window", start, "", -32767, 32767, keep, keep, keep, 0, 0},
    // The side to move attacks the enemy king: 32000 at the root, INCHECK
    // left alone.
    {"white can take the king", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "", -full, full, keep, keep, keep, 32000,
     staleCheck},
    {"black can take the king", "4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "", -full, full, keep, keep, keep, 32000,
     staleCheck},
    // In check: INCHECK 1 and the normal value (rook -17, material -500).
    {"white in check", "4k3/8/8/4r3/8/8/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, -517, 1},
    // Rooks on the seventh with the enemy king behind them: +10, and +25
    // for the second; nothing with the king in front of them.
    {"two rooks on the seventh", "6k1/RR6/8/8/8/8/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, 1073, 0},
    {"one rook on the seventh", "6k1/R7/8/8/8/8/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, 535, 0},
    {"rooks on the seventh, king on g6", "8/RR6/6k1/8/8/8/8/4K3 w - - 0 1", "", -full, full, keep, keep, keep, 1026,
     0},
    {"two black rooks on the second", "4k3/8/8/8/8/8/rr6/6K1 b - - 0 1", "", -full, full, keep, keep, keep, 1073, 0},
    // Mobility at ply 1: POSVALUE - D/16 to the nearest, halves to even.
    {"positional 10 at ply 0", ten, "", -full, full, keep, keep, keep, 335, 0},
    {"positional 10, D = 8", ten, "", -full, full, keep, keep, 8, 335, 0},
    {"positional 10, D = 24", ten, "", -full, full, keep, keep, 24, 333, 0},
    {"positional 10, D = -8", ten, "", -full, full, keep, keep, -8, 335, 0},
    {"positional 10, D = 4", ten, "", -full, full, keep, keep, 4, 335, 0},
    {"positional 10, D = -24", ten, "", -full, full, keep, keep, -24, 337, 0},
    {"positional 11, D = 8", eleven, "", -full, full, keep, keep, 8, 185, 0},
    {"positional 11, D = -8", eleven, "", -full, full, keep, keep, -8, 187, 0},
};

// Sets what the case gives beyond its position.
void adjust(const AssessmentCase& c) {
    if (c.balance != keep) MATERIALBALANCE(0) = static_cast<std::int16_t>(c.balance);
    if (c.total != keep) MATERIALTOTAL(0) = static_cast<std::int16_t>(c.total);
    if (c.mobility != keep) {
        MATERIALBALANCE(1) = MATERIALBALANCE(0);
        MATERIALTOTAL(1) = MATERIALTOTAL(0);
        EPFIELD(1) = 0;
        DEPTH = 1;
        MOBILITY(0) = 0;
        MOBILITY(1) = static_cast<std::int16_t>(c.mobility);
    }
}

// Each test starts from an empty pawn table, so that what it sees does not
// hang on the tests before it; within a test, cases with the same pawns
// find the verdicts of the earlier ones, as the search does.
class Assessment : public ::testing::Test {
protected:
    void SetUp() override { CLEARPAWNTABLE(); }
};

}  // namespace

// The fast form, and the plain one, which recounts and scans every square.
TEST_F(Assessment, Examples) {
    const struct {
        const char* name;
        std::int16_t (*assess)(std::int16_t, std::int16_t, std::int16_t);
    } forms[] = {{"fast", ASSESSPOSITION}, {"plain", PLAINASSESSPOSITION}};
    for (const AssessmentCase& c : cases) {
        for (const auto& form : forms) {
            SCOPED_TRACE(::testing::Message() << c.name << ", " << form.name);
            ASSERT_TRUE(SETPOSITION(c.fen));
            ASSERT_TRUE(PLAYMOVES(c.moves));
            adjust(c);
            INCHECK = staleCheck;
            EXPECT_EQ(form.assess(c.alpha, c.beta, SIDETOMOVE), c.expected);
            EXPECT_EQ(INCHECK, c.inCheck);
        }
    }
}

// Deeper in a line the king-capture value is 32000 - DEPTH.
TEST_F(Assessment, KingCaptureInsideALine) {
    // Black's bishop on e7 is pinned; moving it lets the rook on e2 take the king.
    ASSERT_TRUE(SETPOSITION("4k3/4b3/8/8/8/8/4R3/4K3 b - - 0 1"));
    ASSERT_TRUE(DESCEND("e7d6"));
    ASSERT_EQ(DEPTH, 1);
    INCHECK = staleCheck;
    EXPECT_EQ(ASSESSPOSITION(-full, full, SIDETOMOVE), 31999);
    EXPECT_EQ(INCHECK, staleCheck);
}
