// The uci fuzz target's session, replayed on its kept inputs and on every
// input that once made it fail (regressions/uci), in each build; and its
// checks held to faults made on purpose.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "kept_inputs.h"
#include "uci_session.h"

namespace {

// Runs ABODY in a child process, since a failed check ends the process;
// "" when the child ended normally.
std::string UCICHILD(const std::function<void()>& ABODY, bool AQUIET = false) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t CHILD = fork();
    if (CHILD < 0) return "fork failed";
    if (CHILD == 0) {
        alarm(120);
        if (AQUIET) std::freopen("/dev/null", "w", stderr);
        ABODY();
        _exit(0);
    }
    int STATUS = 0;
    if (waitpid(CHILD, &STATUS, 0) != CHILD) return "waitpid failed";
    if (WIFEXITED(STATUS)) return WEXITSTATUS(STATUS) == 0 ? "" : "exit status " + std::to_string(WEXITSTATUS(STATUS));
    return "killed by signal " + std::to_string(WTERMSIG(STATUS));
}

void RUNTEXT(const std::string& ATEXT) {
    UCISESSION::RUNSESSION(reinterpret_cast<const std::uint8_t*>(ATEXT.data()), ATEXT.size());
}

}  // namespace

TEST(FuzzReplayUci, EveryKeptInputPassesTheSessionChecks) {
    const auto FILES = KEPTINPUTS::INPUTSOF("uci");
    ASSERT_FALSE(FILES.empty());
    for (const auto& INPUT : FILES) {
        const std::vector<std::uint8_t> BYTES = KEPTINPUTS::READBYTES(INPUT);
        EXPECT_EQ(UCICHILD([&] { UCISESSION::RUNSESSION(BYTES.data(), BYTES.size()); }), "") << INPUT;
    }
}

// The checks catch what they are for: an output line of a form the front
// end never writes, and a broken game state.
TEST(FuzzReplayUci, TheSessionChecksCatchFaults) {
    EXPECT_EQ(UCICHILD([] { RUNTEXT("uci\nposition startpos moves e2e4\ngo\nquit\n"); }), "");
    EXPECT_NE(UCICHILD([] { UCISESSION::OUTPUTLINE("bestmove e2e9"); }, true), "");
    EXPECT_NE(UCICHILD([] { UCISESSION::OUTPUTLINE("info depth 1 score cp 0 pv e2e4 x"); }, true), "");
    EXPECT_NE(UCICHILD([] { UCISESSION::OUTPUTLINE("move e2e4"); }, true), "");
    EXPECT_NE(UCICHILD([] { UCISESSION::OUTPUTLINE(std::string("info string \x01", 13)); }, true), "");
    EXPECT_NE(UCICHILD(
                  [] {
                      RUNTEXT("position startpos\n");
                      BOARD(E4) = QUEEN;  // a piece the piece sets do not know
                      FUZZSESSION::CHECKSTATE();
                  },
                  true),
              "");
}
