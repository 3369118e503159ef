// Start-up, the log, the endings of the process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

// Runs the real engine as a child process and checks what it leaves behind: exit status,
// terminating signal, standard output, standard error and the log. Most tests hand the whole input
// to runEngine and compare the finished run; the signal and closed-reader tests drive an
// EngineProcess step by step, because they must act while it is alive. timedOut is asserted before
// the other results, since those of an unfinished run mean nothing. Expected logs are built with
// log(), which puts the banner first.
TEST(E2eStartup, HandshakeTranscript) {
    const EngineRun run = runEngine("xboard\nprotover 2\nquit\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, featureLine + "\nfeature done=1\n");
    EXPECT_EQ(run.log, log({received("xboard"), received("protover 2"), sent(featureLine), sent("feature done=1"),
                            received("quit")}));
    EXPECT_EQ(run.err, "");
}

TEST(E2eStartup, BannerNamesTheWordSizeOfTheBuild) {
    // Empty input is an immediate end of file: the engine still ends with 0, and the log holds the
    // banner alone, with no received line.
    const EngineRun run = runEngine("");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.log, bannerLine() + "\n");
}

TEST(E2eStartup, OldLogIsEmptied) {
    TempDir dir;
    std::string old;
    // 200 lines of 37 bytes make 7400, far more than the new log, so overwriting without
    // truncating would leave a visible tail.
    for (int i = 0; i < 200; i++) old += "-> an old line that must not survive\n";
    writeFile(dir.path + "/pelvorn.log", old);
    const EngineRun run = runEngine("quit\n", dir.path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log({received("quit")}));
}

TEST(E2eStartup, DisplayBoardAfterStartup) {
    const EngineRun run = runEngine("display-board\nquit\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "# r n b q k b n r \n"
              "# p p p p p p p p \n"
              "# . . . . . . . . \n"
              "# . . . . . . . . \n"
              "# . . . . . . . . \n"
              "# . . . . . . . . \n"
              "# P P P P P P P P \n"
              "# R N B Q K B N R \n"
              "# White to move\n"
              "# Material balance: 0\n"
              "# En Passant field: --\n"
              "# Castling state black: 0-0 0-0-0\n"
              "# Castling state white: 0-0 0-0-0\n");
    // The board goes to standard output only; unlike the feature lines, it has no sent entries in
    // the log.
    EXPECT_EQ(run.log, log({received("display-board"), received("quit")}));
}

// The log cannot be opened: status 2 before anything is read or written.
struct UnopenableLog {
    const char* name;
    void (*prepare)(const std::string& dir);
};

// Names the case in test listings in place of its bytes.
void PrintTo(const UnopenableLog& testCase, std::ostream* os) { *os << testCase.name; }

class Unopenable : public testing::TestWithParam<UnopenableLog> {};

TEST_P(Unopenable, EndsWithStatusTwo) {
    TempDir dir;
    GetParam().prepare(dir.path);
    // Root writes into a read-only directory all the same.
    const std::string probe = dir.path + "/probe";
    // The name is compared first, so the other cases never create the probe. Renaming the case
    // without changing this string would turn the skip off.
    if (std::string(GetParam().name) == "ReadOnlyDirectory" && ::mkdir(probe.c_str(), 0700) == 0) {
        ::rmdir(probe.c_str());
        GTEST_SKIP() << "this user can write into a read-only directory (root?); the other cases stand for it";
    }
    const EngineRun run = runEngine("xboard\nprotover 2\nquit\n", dir.path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("file not found"), std::string::npos) << run.err;
    // Nothing was written where the log should be.
    std::error_code ignored;
    const std::filesystem::path logPath = dir.path + "/pelvorn.log";
    // Three outcomes meet here: the directory must still be empty, the dangling link counts as not
    // existing because exists() follows it, and in the read-only case there is no entry at all.
    if (std::filesystem::is_directory(logPath, ignored))
        EXPECT_TRUE(std::filesystem::is_empty(logPath, ignored));
    else
        EXPECT_FALSE(std::filesystem::exists(logPath, ignored));
}

// The link's target lies in a directory that does not exist, so opening the log cannot create it.
// Mode 0500 keeps read and search permission, so the engine can still start there but not add a
// file.
INSTANTIATE_TEST_SUITE_P(
    E2eStartup, Unopenable,
    testing::Values(UnopenableLog{"LogIsADirectory",
                                  [](const std::string& dir) { ::mkdir((dir + "/pelvorn.log").c_str(), 0700); }},
                    UnopenableLog{"LogInAMissingDirectory",
                                  [](const std::string& dir) {
                                      std::filesystem::create_symlink(dir + "/missing/pelvorn.log",
                                                                      dir + "/pelvorn.log");
                                  }},
                    UnopenableLog{"ReadOnlyDirectory", [](const std::string& dir) { ::chmod(dir.c_str(), 0500); }}),
    [](const testing::TestParamInfo<UnopenableLog>& testInfo) { return std::string(testInfo.param.name); });

// A signal ends the engine at once with its own status; the log is complete.
struct SignalCase {
    const char* name;
    int signalNumber;
    int status;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const SignalCase& testCase, std::ostream* os) { *os << testCase.name; }

class Signals : public testing::TestWithParam<SignalCase> {};

TEST_P(Signals, EndWithTheirStatusAndACompleteLog) {
    TempDir dir;
    EngineProcess engine(dir.path);
    engine.write("xboard\nprotover 2\ndisplay-board\n");
    // The board comes after its received line, so the log is complete once
    // all fifteen lines are out.
    const std::string out = engine.waitForLines(15);
    ASSERT_EQ(splitLines(out).size(), 15u) << out;
    engine.sendSignal(GetParam().signalNumber);
    const EngineRun run = engine.wait();
    ASSERT_FALSE(run.timedOut);
    // A default signal death would show here as a non-zero signal; 0 means the engine exited by
    // itself.
    EXPECT_EQ(run.signal, 0) << "killed by the signal instead of handling it";
    EXPECT_EQ(run.status, GetParam().status);
    EXPECT_NE(run.err, "");
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.log, log({received("xboard"), received("protover 2"), sent(featureLine), sent("feature done=1"),
                            received("display-board")}));
}

// The statuses are the engine's own, not signal numbers: SIGTERM, itself 15, gives 13, while 15
// belongs to SIGQUIT.
INSTANTIATE_TEST_SUITE_P(E2eStartup, Signals,
                         testing::Values(SignalCase{"Interrupt", SIGINT, 9}, SignalCase{"Termination", SIGTERM, 13},
                                         SignalCase{"Quit", SIGQUIT, 15}),
                         [](const testing::TestParamInfo<SignalCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// A GUI that stops reading must not take the engine down with SIGPIPE: it
// goes on, and the log is the same as with a reader.
TEST(E2eStartup, ClosedOutputReaderDoesNotEndTheEngine) {
    const std::string input = "xboard\nprotover 2\nnew\ngo\ndisplay-board\ndisplay-assessment\nquit\n";
    const EngineRun withReader = runEngine(input);
    ASSERT_FALSE(withReader.timedOut);
    ASSERT_EQ(withReader.status, 0);

    TempDir dir;
    EngineProcess engine(dir.path);
    // Closed before any command is sent, so even the first answer meets a broken pipe.
    engine.closeOutput();
    engine.write(input);
    engine.closeInput();
    const EngineRun run = engine.wait();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0);
    // Comparing with the first run avoids spelling out the reply to "go", but relies on both runs
    // choosing the same move.
    EXPECT_EQ(run.log, withReader.log);
    EXPECT_EQ(splitLines(run.log).back(), received("quit"));
}
