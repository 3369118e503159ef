// The inputs of tests/fuzz/regressions/session (each once made the engine
// fail) and the session corpus, replayed through the fuzzer's own session
// logic: each must end normally, with every check of the session passed.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../fuzz/kept_inputs.h"
#include "../fuzz/session.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

using KEPTINPUTS::FUZZDIRECTORY;
using KEPTINPUTS::INPUTSIN;
using KEPTINPUTS::READBYTES;

// Runs a session in a child process, since a range-check exit or a failed
// session check ends the process. AAFTER may test the state the session
// left and answers the child's exit status.
template <typename AFTER>
CHILDRESULT SESSIONINCHILD(const std::vector<std::uint8_t>& ABYTES, AFTER AAFTER) {
    return RUNINCHILD([&] {
        FUZZSESSION::OPENSINKS();
        FUZZSESSION::RUNSESSION(ABYTES.data(), ABYTES.size());
        return AAFTER();
    });
}

// "" when the session ends normally, otherwise how it ended.
std::string SESSIONENDING(const std::vector<std::uint8_t>& ABYTES) {
    return SESSIONINCHILD(ABYTES, [] { return 0; }).HOWITENDED();
}

std::vector<std::uint8_t> BYTESOF(std::string_view ATEXT) { return {ATEXT.begin(), ATEXT.end()}; }

}  // namespace

TEST(FuzzRegression, EveryRegressionInputEndsNormally) {
    ASSERT_TRUE(fs::is_directory(FUZZDIRECTORY / "corpus" / "session")) << "no fuzz directory at " << FUZZDIRECTORY;
    for (const fs::path& INPUT : INPUTSIN(FUZZDIRECTORY / "regressions" / "session"))
        EXPECT_EQ(SESSIONENDING(READBYTES(INPUT)), "") << INPUT;
}

TEST(FuzzRegression, EverySeedSessionEndsNormally) {
    const std::vector<fs::path> SEEDS = INPUTSIN(FUZZDIRECTORY / "corpus" / "session");
    ASSERT_FALSE(SEEDS.empty()) << "no seeds in " << FUZZDIRECTORY / "corpus" / "session";
    for (const fs::path& INPUT : SEEDS) EXPECT_EQ(SESSIONENDING(READBYTES(INPUT)), "") << INPUT;
}

// The session really drives the engine: a move in force mode stands on the
// board afterwards, and "go" makes the engine answer.
TEST(FuzzRegression, SessionPlaysTheMovesItIsGiven) {
    EXPECT_EQ(SESSIONINCHILD(BYTESOF("new\nforce\ne2e4\ne7e5\n"),
                             [] { return BOARD(55) == PAWN && BOARD(65) == -PAWN && SIDETOMOVE == 1 ? 0 : 1; })
                  .HOWITENDED(),
              "");
    EXPECT_EQ(SESSIONINCHILD(BYTESOF("new\ngo\n"),
                             [] { return SIDETOMOVE == -1 && FUZZSESSION::SEARCHES == 1 ? 0 : 1; })
                  .HOWITENDED(),
              "");
}

// The checks of the session catch what they are there for: a failed check
// aborts with a diagnostic, a table index out of range exits with status 6.
TEST(FuzzRegression, SessionChecksCatchABrokenState) {
    const CHILDRESULT STRAYPIECE = SESSIONINCHILD(BYTESOF("new\nforce\ne2e4\n"), [] {
        // A stray piece that the material figures do not know of.
        BOARD(44) = KNIGHT;
        FUZZSESSION::CHECKSTATE();
        return 0;
    });
    EXPECT_EQ(STRAYPIECE.SIGNAL, SIGABRT) << STRAYPIECE.HOWITENDED();
    EXPECT_NE(STRAYPIECE.ERR, "");
    const CHILDRESULT OUTOFRANGE = SESSIONINCHILD(BYTESOF("new\n"), [] {
        static_cast<void>(BOARD(500));
        return 0;
    });
    EXPECT_EQ(OUTOFRANGE.STATUS, 6) << OUTOFRANGE.HOWITENDED();
}

// The lines for the GUI reach the session's check through the output door,
// each line of a call that holds several on its own: one of a form the
// engine never writes aborts the session, wherever in the call it stands.
TEST(FuzzRegression, SessionChecksEveryLineForTheGui) {
    const struct {
        const char* TEXT;
        bool WELLFORMED;
    } CASES[] = {
        {"move e2e4", true},           {"# Assessment = 0", true},   {"# r n b q k b n r \n# White to move", true},
        {"move e2e9", false},          {"# fine\nmove e2e9", false}, {"feature done=1\nmove", false},
        {"Illegal move: e2e5", false},
    };
    for (const auto& CASE : CASES) {
        const CHILDRESULT RESULT = SESSIONINCHILD(BYTESOF("new\n"), [&CASE] {
            FUZZSESSION::INSESSION = true;
            WRITEOUTPUT(CASE.TEXT);
            return 0;
        });
        if (CASE.WELLFORMED)
            EXPECT_EQ(RESULT.HOWITENDED(), "") << CASE.TEXT;
        else
            EXPECT_EQ(RESULT.SIGNAL, SIGABRT) << CASE.TEXT << ": " << RESULT.HOWITENDED();
    }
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
