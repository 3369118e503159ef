// COMPUTERMOVE: the root list and its move-to-front, and the lines the
// decision sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "pelvorn.h"
#include "protocol/announce.h"
#include "protocol/notation.h"
#include "search/alphabeta.h"
#include "search/decision.h"
#include "support/position.h"
#include "support/temp_log.h"

namespace {

// SEND writes to standard output and the log: the log goes to a temporary
// file, standard output is captured for each decision.
class Decision : public TempLogTest {
protected:
    static void position(const char* fen, const char* moves) {
        ASSERT_TRUE(SETPOSITION(fen));
        ASSERT_TRUE(PLAYMOVES(moves));
        CLEARSEARCHMEMORY();
    }

    static std::string decide() {
        testing::internal::CaptureStdout();
        COMPUTERMOVE();
        return testing::internal::GetCapturedStdout();
    }

    static std::string log() {
        std::string text;
        std::rewind(APPLOG);
        for (int c; (c = std::fgetc(APPLOG)) != EOF;) text += static_cast<char>(c);
        return text;
    }

    static std::vector<std::string> rootList() {
        std::vector<std::string> moves;
        for (int slot = 0; slot < STACKLIMIT(1); slot++) moves.push_back(MOVETEXT(slot));
        return moves;
    }
};

}  // namespace

// A new best move is taken out of its slot and put into slot 0; the moves
// before it move up one and keep their order, the moves behind it stay.
TEST_F(Decision, MoveToFrontOfTheRootList) {
    struct {
        const char* name;
        const char* fen;
        std::vector<std::string> generated, final;
    } const cases[] = {
        // Ka2 and Kb1 walk into the knight; only gxh5, in slot 3, beats Kb2.
        {"one new best move",
         "7k/N7/8/6pq/6P1/2n5/8/K7 w - - 0 1",
         {"a1b2", "a1a2", "a1b1", "g4h5", "a7c8", "a7c6", "a7b5"},
         {"g4h5", "a1b2", "a1a2", "a1b1", "a7c8", "a7c6", "a7b5"}},
        // The queen promotion beats the king moves, then the knight
        // promotion with its fork beats the queen.
        {"two new best moves",
         "1r6/5P1k/4q3/8/8/8/8/K7 w - - 0 1",
         {"a1b2", "a1a2", "a1b1", "f7f8q", "f7f8n", "f7f8b", "f7f8r"},
         {"f7f8n", "f7f8q", "a1b2", "a1a2", "a1b1", "f7f8b", "f7f8r"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.fen, "");
        GENERATEMOVES(1);
        ASSERT_EQ(rootList(), c.generated);
        EXPECT_EQ(decide(), "move " + c.final.front() + "\n");
        EXPECT_EQ(DEPTH, 1);
        EXPECT_EQ(rootList(), c.final);
    }
}

TEST_F(Decision, LinesSent) {
    struct {
        const char* name;
        const char* fen;
        const char* moves;
        const char* output;
        bool moved;
    } const cases[] = {
        {"mate in one", STARTFEN, "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6", "move h5f7\n# I checkmate in 0 moves.\n", true},
        {"mate in two", STARTFEN, "e2e4 e7e5 g1f3 d7d6 f1c4 c8g4 b1c3 g7g6 f3e5 g4d1",
         "move c4f7\n# I checkmate in 1 moves.\n", true},
        // The only legal move, though Qg2 mates after it.
        {"mated in one", "6k1/8/8/8/8/5q2/r7/7K w - - 0 1", "", "move h1g1\n# I'm checkmated in 1 moves.\n", true},
        {"promotion to a knight", "1r6/5P1k/4q3/8/8/8/8/K7 w - - 0 1", "", "move f7f8n\n", true},
        {"engine checkmated", "7k/8/8/8/8/8/5PPP/r5K1 w - - 0 1", "", "# Congratulations: Pelvorn is checkmated!\n",
         false},
        {"engine stalemated", "2k5/8/8/p7/P7/8/5q2/7K w - - 0 1", "", "# Stalemate!\n", false},
        {"king en prise", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "", "# Checkmate!\n", false},
        {"black mates", STARTFEN, "f2f3 e7e5 g2g4", "move d8h4\n# I checkmate in 0 moves.\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        position(c.fen, c.moves);
        const std::int16_t mover = SIDETOMOVE;
        const std::uint64_t before = NODES;
        EXPECT_EQ(decide(), c.output);
        EXPECT_EQ(SIDETOMOVE == mover, !c.moved);
        EXPECT_EQ(DEPTH, c.moved ? 1 : 0);
        EXPECT_EQ(NODES == before, std::string(c.output) == "# Checkmate!\n") << "searched";
    }
    // Every line also went to the log, marked as sent.
    const std::string text = log();
    for (const auto& c : cases) {
        std::string output = c.output;
        for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_NE(text.find("<- " + output.substr(start, end - start) + "\n"), std::string::npos) << c.name;
    }
}

// The deepest depth searches every iteration inside the per-ply tables,
// on positions where checks and captures extend the lines the most; the
// sanitizer and verify builds run it too.
TEST_F(Decision, TheDeepestDepthFitsTheTables) {
    struct {
        const char* fen;
        const char* best;
    } const cases[] = {
        {"7k/8/6KQ/8/8/8/8/8 b - - 0 1", "h8g8"},           // in check at every turn
        {"8/8/8/8/8/2k5/1p6/1K6 w - - 0 1", "b1a2"},        // a pawn about to queen
        {"1k6/1P6/1K6/8/8/8/8/8 w - - 0 1", "b6c6"},        // checks and a promotion
        {"8/8/1p6/1P6/8/k7/2K5/8 b - - 0 1", "a3b4"},       // a pawn to capture
    };
    for (const auto& c : cases) {
        position(c.fen, "");
        const DECISIONTYPE decision = DECIDEMOVE(DEEPESTDEPTH);
        ASSERT_EQ(decision.KIND, MOVEPLAYED) << c.fen;
        EXPECT_EQ(decision.ITERATIONS, DEEPESTDEPTH) << c.fen;
        EXPECT_EQ(MOVENOTATION(decision.MOVE), c.best) << c.fen;
        EXPECT_EQ(DEPTH, 1) << c.fen;
    }
}

// A node budget ends the decision within its iterations: every finished
// one stays inside it, and the move is the deepest finished one's.
TEST_F(Decision, ANodeBudgetKeepsTheDeepestFinishedIteration) {
    for (const unsigned long long budget : {1ULL, 1000ULL, 20000ULL}) {
        position(STARTFEN, "e2e4 e7e5");
        LIMITSTYPE limits{};
        limits.NODES = budget;
        const DECISIONTYPE decision = DECIDEMOVE(DEEPESTDEPTH, limits);
        ASSERT_EQ(decision.KIND, MOVEPLAYED);
        ASSERT_GE(decision.ITERATIONS, 1);
        const ITERATIONTYPE& last = decision.REPORT[decision.ITERATIONS - 1];
        if (decision.ITERATIONS > 1) {
            EXPECT_LE(last.NODES, budget);
        }
        EXPECT_EQ(decision.MOVE.FROMFIELD, last.LINE[0].FROMFIELD);
        EXPECT_EQ(decision.MOVE.TOFIELD, last.LINE[0].TOFIELD);
        EXPECT_LT(decision.ITERATIONS, DEEPESTDEPTH);
    }
}
