// Perft: leaf counts of legal move sequences against the published counts,
// the proof of generation, making and taking back together.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/perft.h"
#include "board/snapshot.h"
#include "board/state.h"
#include "support/board_check.h"
#include "support/oracle.h"
#include "support/position.h"

namespace {

// Under the sanitizers everything runs several times slower; the deepest
// level is left to the plain builds there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSanitizerCut = 1;
#else
constexpr int kSanitizerCut = 0;
#endif

struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<unsigned long long> counts;  // depth 1, 2, ...
};

const PerftCase kPositions[] = {
    {"start position", STARTFEN, {20, 400, 8902, 197281, 4865609}},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
    {"position 4, colours swapped",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333}},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
};

class Perft : public ::testing::Test {
protected:
    void SetUp() override { FRESHGAME(); }
    void TearDown() override { FRESHGAME(); }
};

bool MOVERKINGSAFE() { return SIDETOMOVE == -1 ? ATTACKINGFIELD(WKING, -1) == 0 : ATTACKINGFIELD(BKING, 1) == 0; }

// What the last move of each counted sequence was.
struct Tally {
    unsigned long long nodes = 0, captures = 0, enPassant = 0, castles = 0, promotions = 0;
    std::string firstProblem;
};

// Perft that checks at every node: the fast forms agree with the plain ones, each
// record agrees with the board it was generated for, the lists below stay
// intact, the state derived incrementally matches a recount, and taking a
// move back restores the state exactly.
void CHECKEDPERFT(int depth, Tally& tally) {
    const std::string fastForms = COMPAREFASTFORMS(-32000, 32000);
    if (!fastForms.empty() && tally.firstProblem.empty()) tally.firstProblem = fastForms + " at " + BOARDPLACEMENT();
    GENERATEMOVES(1);
    const int first = STACKLIMIT(DEPTH), last = STACKLIMIT(DEPTH + 1) - 1;
    std::vector<MOVETYPE> list;
    for (int slot = first; slot <= last; slot++) list.push_back(MOVESTACK(slot));
    auto problem = [&tally](const std::string& text) {
        if (tally.firstProblem.empty()) tally.firstProblem = text + " at " + BOARDPLACEMENT();
    };
    for (int slot = first; slot <= last && tally.firstProblem.empty(); slot++) {
        const MOVETYPE& m = MOVESTACK(slot);
        const MOVETYPE& saved = list[static_cast<std::size_t>(slot - first)];
        if (m.FROMFIELD != saved.FROMFIELD || m.TOFIELD != saved.TOFIELD || m.PROMOTEDPIECE != saved.PROMOTEDPIECE ||
            m.VALUE != saved.VALUE)
            problem("record " + std::to_string(slot) + " overwritten");
        const std::int16_t target = BOARD(m.TOFIELD);
        const bool enPassant = m.CAPTUREDPIECE == PAWN && m.EPFIELD != 0;
        if (BOARD(m.FROMFIELD) * SIDETOMOVE <= 0) problem(MOVETEXT(slot) + " moves no own piece");
        if (enPassant || m.CAPTUREDPIECE == 0) {
            if (target != EMPTY) problem(MOVETEXT(slot) + " lands on an occupied square");
        } else if (target * SIDETOMOVE >= 0 || target == BORDER ||
                   (target < 0 ? -target : target) != m.CAPTUREDPIECE) {
            problem(MOVETEXT(slot) + " names the wrong victim");
        }

        const GAMESNAPSHOT before = TAKESNAPSHOT();
        PERFORMMOVE(static_cast<std::int16_t>(slot));
        const std::string derived = CHECKDERIVEDSTATE();
        if (!derived.empty()) problem("after " + MOVETEXT(slot) + ": " + derived);
        if (MOVERKINGSAFE()) {
            if (depth > 1) {
                CHECKEDPERFT(depth - 1, tally);
            } else {
                const std::string leafForms = COMPAREFASTFORMS(-32000, 32000);
                if (!leafForms.empty()) problem("after " + MOVETEXT(slot) + ": " + leafForms);
                tally.nodes++;
                if (m.CAPTUREDPIECE != 0) tally.captures++;
                if (enPassant) tally.enPassant++;
                if (m.CASTLINGNR != 0) tally.castles++;
                if (m.PROMOTEDPIECE != 0) tally.promotions++;
            }
        }
        TAKEBACKMOVE(static_cast<std::int16_t>(slot));
        const GAMESNAPSHOT after = TAKESNAPSHOT();
        if (!(after == before)) problem("taking back " + MOVETEXT(slot) + ": " + DESCRIBEDIFFERENCE(before, after));
    }
}

TEST_F(Perft, PublishedCounts) {
    for (const PerftCase& c : kPositions) {
        const int deepest = static_cast<int>(c.counts.size()) - kSanitizerCut;
        for (int depth = 1; depth <= deepest; depth++) {
            SCOPED_TRACE(::testing::Message() << c.name << ", depth " << depth);
            ASSERT_TRUE(SETPOSITION(c.fen));
            EXPECT_EQ(PERFT(depth), c.counts[static_cast<std::size_t>(depth - 1)]);
            EXPECT_EQ(DEPTH, 0);
        }
    }
}

// Perft checked at every node, one test per position so that they run side
// by side. Run from ply 15, so that the deepest moves open ply 19, the last
// of the per-ply tables, as the deepest lines of the search do. The kinds of
// the last moves are compared where they are published along with the counts.
struct CheckedCase {
    const char* name;  // the test's name
    const char* fen;
    int depth;
    bool kindsPublished;
    Tally expected;
};

const CheckedCase kChecked[] = {
    {"StartPosition", STARTFEN, 4, true, {197281, 1576, 0, 0, 0, ""}},
    {"Kiwipete", kPositions[1].fen, 3, true, {97862, 17102, 45, 3162, 0, ""}},
    {"Position3", kPositions[2].fen, 4, true, {43238, 3348, 123, 0, 0, ""}},
    {"Position4", kPositions[3].fen, 3, true, {9467, 1021, 4, 0, 120, ""}},
    {"Position4ColoursSwapped", kPositions[4].fen, 3, true, {9467, 1021, 4, 0, 120, ""}},
    {"Position5", kPositions[5].fen, 3, false, {62379, 0, 0, 0, 0, ""}},
};

// Shown by ctest beside the test's name.
void PrintTo(const CheckedCase& c, std::ostream* os) { *os << c.name << ", depth " << c.depth; }

class CheckedAtEveryNode : public Perft, public ::testing::WithParamInterface<CheckedCase> {};

TEST_P(CheckedAtEveryNode, AgreesWithThePlainFormsAndCounts) {
    const CheckedCase& c = GetParam();
    ASSERT_TRUE(SETPOSITION(c.fen));
    LIFTTOPLY(19 - c.depth);
    Tally tally;
    CHECKEDPERFT(c.depth, tally);
    EXPECT_EQ(tally.firstProblem, "");
    EXPECT_EQ(DEPTH, 19 - c.depth);
    EXPECT_EQ(tally.nodes, c.expected.nodes);
    if (c.kindsPublished) {
        EXPECT_EQ(tally.captures, c.expected.captures);
        EXPECT_EQ(tally.enPassant, c.expected.enPassant);
        EXPECT_EQ(tally.castles, c.expected.castles);
        EXPECT_EQ(tally.promotions, c.expected.promotions);
    }
}

INSTANTIATE_TEST_SUITE_P(Perft, CheckedAtEveryNode, ::testing::ValuesIn(kChecked),
                         [](const ::testing::TestParamInfo<CheckedCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

}  // namespace

// The snapshot puts back every table a count or a search writes: the
// board, its derived state, the per-ply tables and the move stack.
TEST(Snapshot, RestoresWhatACountAndASearchChanged) {
    ASSERT_TRUE(SETPOSITION("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    GENERATEMOVES(1);
    static SNAPSHOTTYPE before, after;
    TAKESTATE(before);
    PERFT(3);
    PERFORMMOVE(0);
    PERFORMMOVE(static_cast<std::int16_t>(STACKLIMIT(DEPTH)));
    GENERATEMOVES(1);
    RESTORESTATE(before);
    TAKESTATE(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(CHECKDERIVEDSTATE(), "");
    EXPECT_EQ(PERFT(2), 2039u);
}
