// The engine's own moves: when it moves, what it announces, and that both builds agree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

// Fool's mate: after f2f3 e7e5 g2g4 black mates with d8h4.
const std::vector<std::string> beforeFoolsMate = {"f2f3", "e7e5", "g2g4"};

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(E2eSearch, GoMovesInTheSamePass) {
    const EngineRun run = runEngine("new\ngo\ndisplay-board\nquit\n", "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> out = splitLines(run.out);
    ASSERT_EQ(out.size(), 14u) << run.out;
    ASSERT_EQ(out[0].rfind("move ", 0), 0u) << out[0];
    EXPECT_EQ(out[0].size(), 9u) << out[0];
    // Sent before the next command was read.
    EXPECT_EQ(run.log,
              log({received("new"), received("go"), sent(out[0]), received("display-board"), received("quit")}));
    // The board shows the move made: its from-square empty, a white piece on its to-square.
    EXPECT_EQ(out[9], "# Black to move");
    const auto square = [&out](const std::string& name) { return out[1 + ('8' - name[1])][2 + 2 * (name[0] - 'a')]; };
    EXPECT_EQ(square(out[0].substr(5, 2)), '.') << run.out;
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(square(out[0].substr(7, 2))))) << run.out;
}

TEST(E2eSearch, MateInOneIsPlayedAndAnnounced) {
    const std::vector<std::string> commands = concat(beforeFoolsMate, {"go", "quit"});
    const EngineRun run = runEngine(input(commands), "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "move d8h4\n# I checkmate in 0 moves.\n");
    EXPECT_EQ(run.log, log(concat(receivedAll(concat(beforeFoolsMate, {"go"})),
                                  {sent("move d8h4"), sent("# I checkmate in 0 moves."), received("quit")})));
}

TEST(E2eSearch, PromotionIsSentWithItsLetter) {
    // White's pawn on b7 takes the rook on a8.
    const std::vector<std::string> moves = {"b2b4", "a7a5", "b4a5", "h7h6", "a5a6", "h6h5", "a6b7", "h5h4"};
    const EngineRun run = runEngine(input(concat(moves, {"go", "quit"})), "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "move b7a8q\n");
    EXPECT_EQ(run.log, log(concat(receivedAll(concat(moves, {"go"})), {sent("move b7a8q"), received("quit")})));
}

TEST(E2eSearch, EngineAnswersEveryMoveUntilForce) {
    const EngineRun run =
        runEngine(input({"new", "go", "a7a6", "h7h6", "force", "b8c6", "g1f3", "display-board", "quit"}), "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> out = splitLines(run.out);
    ASSERT_EQ(out.size(), 16u) << run.out;
    for (int i = 0; i < 3; i++) EXPECT_EQ(out[i].rfind("move ", 0), 0u) << out[i];
    // One answer after "go" and after each black move; none after "force",
    // and both later moves are played.
    EXPECT_EQ(run.log, log({received("new"), received("go"), sent(out[0]), received("a7a6"), sent(out[1]),
                            received("h7h6"), sent(out[2]), received("force"), received("b8c6"), received("g1f3"),
                            received("display-board"), received("quit")}));
    EXPECT_EQ(out[11], "# Black to move");
}

// The engine to move without a legal move announces it after "go" and after
// every later command, until "force", and in the pass of "quit"; the end of
// input brings no announcement.
struct EndingCase {
    std::string name;
    std::vector<std::string> moves;  // "go" then hands the engine the side left without a move
    std::string announcement;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const EndingCase& testCase, std::ostream* os) { *os << testCase.name; }

class NoLegalMove : public testing::TestWithParam<EndingCase> {};

TEST_P(NoLegalMove, AnnouncedAfterEveryCommand) {
    const std::string& said = GetParam().announcement;
    const std::vector<std::string> game = receivedAll(GetParam().moves);
    struct Run {
        std::vector<std::string> after;  // commands after the moves
        std::vector<std::string> log;    // log lines after those of the moves
    };
    const std::vector<Run> runs = {
        {{"go", "xboard", "force", "xboard", "quit"},
         {received("go"), sent(said), received("xboard"), sent(said), received("force"), received("xboard"),
          received("quit")}},
        {{"go", "quit"}, {received("go"), sent(said), received("quit"), sent(said)}},
        {{"go"}, {received("go"), sent(said)}},
    };
    for (const Run& expected : runs) {
        SCOPED_TRACE(expected.after.back());
        const EngineRun run = runEngine(input(concat(GetParam().moves, expected.after)), "", 60);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.log, log(concat(game, expected.log)));
        std::string out;
        for (const std::string& line : expected.log)
            if (line.rfind("<- ", 0) == 0) out += line.substr(3) + '\n';
        EXPECT_EQ(run.out, out);
    }
}

INSTANTIATE_TEST_SUITE_P(E2eSearch, NoLegalMove,
                         testing::Values(EndingCase{"Checkmated", concat(beforeFoolsMate, {"d8h4"}),
                                                    "# Congratulations: Pelvorn is checkmated!"},
                                         // The ten-move stalemate of black.
                                         EndingCase{"Stalemated",
                                                    {"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6",
                                                     "a5c7", "f7f6", "c7d7", "e8f7", "d7b7", "d8d3", "b7b8", "d3h7",
                                                     "b8c8", "f7g6", "c8e6"},
                                                    "# Stalemate!"}),
                         [](const testing::TestParamInfo<EndingCase>& testInfo) { return testInfo.param.name; });

namespace {

// The build of the other word size: $PELVORN_OTHER_BINARY, else the path
// this build was configured with, else a sibling build directory named 32
// or 64 (build/64/pelvorn next to build/32/pelvorn). "" when there is none.
std::string otherBuild(const std::string& otherBanner, std::string& why) {
    std::vector<std::string> candidates;
    bool named = false;
    if (const char* path = std::getenv("PELVORN_OTHER_BINARY"); path != nullptr && *path != '\0') {
        candidates.push_back(path);
        named = true;
    }
#ifdef PELVORN_OTHER_BINARY
    if (!named) {
        candidates.push_back(PELVORN_OTHER_BINARY);
        named = true;
    }
#endif
    if (!named) {
        const std::filesystem::path self = std::filesystem::absolute(engineBinary());
        for (const char* sibling : {"32", "64"})
            candidates.push_back((self.parent_path().parent_path() / sibling / self.filename()).string());
    }
    for (const std::string& candidate : candidates) {
        if (::access(candidate.c_str(), X_OK) != 0) {
            why += " " + candidate + " (missing)";
            continue;
        }
        const EngineRun run = runEngine("", "", 30, candidate);
        const std::string banner = splitLines(run.log).empty() ? "" : splitLines(run.log).front();
        if (banner == otherBanner) return candidate;
        why += " " + candidate + " (banner '" + banner + "')";
    }
    return "";
}

}  // namespace

TEST(E2eSearch, SameGameInBothBuilds) {
    const bool wide = sizeof(void*) == 8;
    std::string otherBanner = bannerLine();
    otherBanner.replace(otherBanner.find(wide ? "64-bit" : "32-bit"), 6, wide ? "32-bit" : "64-bit");
    std::string why;
    const std::string other = otherBuild(otherBanner, why);
    if (other.empty())
        GTEST_SKIP() << "no build of the other word size; tried:" << why
                     << ". Build it next to this one or set PELVORN_OTHER_BINARY.";

    // The engine plays both sides: each "go" hands it the side to move.
    std::vector<std::string> commands = {"new"};
    for (int i = 0; i < 100; i++) commands.insert(commands.end(), {"go", "display-assessment"});
    commands.insert(commands.end(), {"display-board", "quit"});
    const EngineRun here = runEngine(input(commands), "", 300);
    const EngineRun there = runEngine(input(commands), "", 300, other);
    ASSERT_FALSE(here.timedOut);
    ASSERT_FALSE(there.timedOut);
    EXPECT_EQ(here.status, 0);
    EXPECT_EQ(there.status, 0);
    int moves = 0;
    for (const std::string& line : splitLines(here.out)) moves += line.rfind("move ", 0) == 0;
    EXPECT_EQ(moves, 100) << "the game ended early:\n" << here.out;

    EXPECT_EQ(here.out, there.out) << "the two builds played differently; is " << other << " up to date?";
    std::vector<std::string> hereLog = splitLines(here.log), thereLog = splitLines(there.log);
    // All but the banners, which name the word sizes.
    ASSERT_FALSE(hereLog.empty());
    ASSERT_FALSE(thereLog.empty());
    hereLog.erase(hereLog.begin());
    thereLog.erase(thereLog.begin());
    EXPECT_EQ(hereLog, thereLog);
}
