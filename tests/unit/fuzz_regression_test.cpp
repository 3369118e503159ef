// The inputs of tests/fuzz/regressions/session (each once made the engine
// fail) and the session corpus, replayed through the fuzzer's own session
// logic: each must end normally, with every check of the session passed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../fuzz/kept_inputs.h"
#include "../fuzz/session.h"

namespace {

namespace fs = std::filesystem;

using KEPTINPUTS::FUZZDIRECTORY;
using KEPTINPUTS::INPUTSIN;
using KEPTINPUTS::READBYTES;

// Runs a session in a child process, since a range-check exit or a failed
// session check ends the process. AAFTER may test the state the session
// left and answers the child's exit status. Returns "" when the child ended
// with status 0, otherwise how it ended. AQUIET keeps the child's
// diagnostics out of the test's output where a failure is expected.
template <typename AFTER>
std::string RUNINCHILD(const std::vector<std::uint8_t>& ABYTES, AFTER AAFTER, bool AQUIET = false) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t CHILD = fork();
    if (CHILD < 0) return "fork failed";
    if (CHILD == 0) {
        // A hang guard only: a session is capped at a few searches and ends
        // in well under a second even under the sanitizers.
        alarm(300);
        if (AQUIET) std::freopen("/dev/null", "w", stderr);
        FUZZSESSION::OPENSINKS();
        FUZZSESSION::RUNSESSION(ABYTES.data(), ABYTES.size());
        _exit(AAFTER());
    }
    int STATUS = 0;
    if (waitpid(CHILD, &STATUS, 0) != CHILD) return "waitpid failed";
    if (WIFEXITED(STATUS)) {
        if (WEXITSTATUS(STATUS) == 0) return "";
        if (WEXITSTATUS(STATUS) == 6) return "range-check exit (status 6)";
        return "exit status " + std::to_string(WEXITSTATUS(STATUS));
    }
    if (WIFSIGNALED(STATUS)) {
        if (WTERMSIG(STATUS) == SIGALRM) return "no end within the hang guard's time";
        return std::string("killed by signal ") + std::to_string(WTERMSIG(STATUS));
    }
    return "unknown end";
}

std::string RUNINCHILD(const std::vector<std::uint8_t>& ABYTES) {
    return RUNINCHILD(ABYTES, [] { return 0; });
}

std::vector<std::uint8_t> BYTESOF(std::string_view ATEXT) { return {ATEXT.begin(), ATEXT.end()}; }

}  // namespace

TEST(FuzzRegression, EveryRegressionInputEndsNormally) {
    ASSERT_TRUE(fs::is_directory(FUZZDIRECTORY / "corpus" / "session")) << "no fuzz directory at " << FUZZDIRECTORY;
    for (const fs::path& INPUT : INPUTSIN(FUZZDIRECTORY / "regressions" / "session"))
        EXPECT_EQ(RUNINCHILD(READBYTES(INPUT)), "") << INPUT;
}

TEST(FuzzRegression, EverySeedSessionEndsNormally) {
    const std::vector<fs::path> SEEDS = INPUTSIN(FUZZDIRECTORY / "corpus" / "session");
    ASSERT_FALSE(SEEDS.empty()) << "no seeds in " << FUZZDIRECTORY / "corpus" / "session";
    for (const fs::path& INPUT : SEEDS) EXPECT_EQ(RUNINCHILD(READBYTES(INPUT)), "") << INPUT;
}

// The session really drives the engine: a move in force mode stands on the
// board afterwards, and "go" makes the engine answer.
TEST(FuzzRegression, SessionPlaysTheMovesItIsGiven) {
    EXPECT_EQ(RUNINCHILD(BYTESOF("new\nforce\ne2e4\ne7e5\n"),
                         [] { return BOARD(55) == PAWN && BOARD(65) == -PAWN && SIDETOMOVE == 1 ? 0 : 1; }),
              "");
    EXPECT_EQ(RUNINCHILD(BYTESOF("new\ngo\n"), [] { return SIDETOMOVE == -1 && FUZZSESSION::SEARCHES == 1 ? 0 : 1; }),
              "");
}

// The checks of the session catch what they are there for.
TEST(FuzzRegression, SessionChecksCatchABrokenState) {
    EXPECT_NE(RUNINCHILD(BYTESOF("new\nforce\ne2e4\n"),
                         [] {
                             // A stray piece that the material figures do not know of.
                             BOARD(44) = KNIGHT;
                             FUZZSESSION::CHECKSTATE();
                             return 0;
                         },
                         true),
              "");
    EXPECT_NE(RUNINCHILD(BYTESOF("new\n"),
                         [] {
                             static_cast<void>(BOARD(500));
                             return 0;
                         },
                         true),
              "");
}

// The session's own telling of the reading rules, on the rules' examples.
TEST(FuzzRegression, SessionSplitsCommandsByTheReadingRules) {
    auto SPLIT = [](std::string_view ATEXT) {
        return FUZZSESSION::SPLITCOMMANDS(reinterpret_cast<const std::uint8_t*>(ATEXT.data()), ATEXT.size());
    };
    using LIST = std::vector<std::string>;
    EXPECT_EQ(SPLIT("e2e4,e7e5\n"), (LIST{"e2e4", "e7e5"}));
    EXPECT_EQ(SPLIT(" \tgo now \t\r\nquit"), (LIST{"go now \t", "quit"}));
    EXPECT_EQ(SPLIT("\"a, b\" \t,x\r\r\n\"open\ny"), (LIST{"a, b", "x", "", "open", "y"}));
    EXPECT_EQ(SPLIT("\"a\"b\n"), (LIST{"a", "b"}));
    EXPECT_EQ(SPLIT(" \t"), LIST{});
    EXPECT_EQ(SPLIT("\n"), LIST{""});
    EXPECT_EQ(SPLIT(std::string(MAXCOMMAND, 'x') + "\nnew"), (LIST{std::string(MAXCOMMAND, 'x'), "new"}));
    EXPECT_EQ(SPLIT(std::string(MAXCOMMAND + 3, 'x') + "\n"), (LIST{std::string(MAXCOMMAND, 'x'), "xxx"}));
    EXPECT_EQ(SPLIT(std::string(MAXCOMMAND, 'x') + "  y"), (LIST{std::string(MAXCOMMAND, 'x'), "y"}));
}
