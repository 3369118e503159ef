// How the command loop cuts its input into commands, and what it does with them.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

struct LoopCase {
    std::string name;
    std::string input;
    std::vector<std::string> log;  // after the banner
    std::string out;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const LoopCase& testCase, std::ostream* os) { *os << testCase.name; }

std::vector<LoopCase> loopCases() {
    const std::string full(4096, 'a');  // the longest text the loop keeps whole
    const std::string rest(902, 'b');   // with full and two blanks, a line of 5000
    const Board afterE4E5{{"rnbqkbnr", "pppp.ppp", "........", "....p...", "....P...", "........", "PPPP.PPP",
                           "RNBQKBNR"},
                          "White",
                          0,
                          "e6"};
    return {
        {"EmptyLine", "\nquit\n", {received(""), refused(""), received("quit")}, ""},
        {"CommaSeparatesCommands",
         "e2e4,e7e5\ndisplay-board\nquit\n",
         {received("e2e4"), received("e7e5"), received("display-board"), received("quit")},
         display(afterE4E5)},
        {"QuotedTextKeepsCommasAndBlanks",
         "\"a, b,c\" \t,\"x y\"z\nquit\n",
         {received("a, b,c"), refused("a, b,c"), received("x y"), refused("x y"), received("z"), refused("z"),
          received("quit")},
         ""},
        {"LineEndEndsAnOpenQuote",
         "\"open, text\nquit\n",
         {received("open, text"), refused("open, text"), received("quit")},
         ""},
        {"QuoteInsideATextIsOrdinary",
         "ab\"c,d\nquit\n",
         {received("ab\"c"), refused("ab\"c"), received("d"), refused("d"), received("quit")},
         ""},
        {"CrLfLineEnds",
         "xboard\r\nprotover 2\r\nquit\r\n",
         {received("xboard"), received("protover 2"), sent(featureLine), sent("feature done=1"), received("quit")},
         featureLine + "\nfeature done=1\n"},
        {"CarriageReturnsAloneEndLines",
         "xboard\re2e4\r\r\nquit",
         {received("xboard"), received("e2e4"), received(""), refused(""), received("quit")},
         ""},
        {"BlanksInFrontSkippedBlanksBehindKept", " \t xboard \nquit\n", {received("xboard "), received("quit")}, ""},
        {"TabDoesNotEndTheCommandWord",
         "xboard\tnow\nquit\n",
         {received("xboard\tnow"), refused("xboard\tnow"), received("quit")},
         ""},
        {"QuitFollowedByABlankEnds", "quit now\nxboard\n", {received("quit now")}, ""},
        {"QuitFollowedByATabIsRefused",
         "quit\tnow\nquit\n",
         {received("quit\tnow"), refused("quit\tnow"), received("quit")},
         ""},
        {"CommandWordsAreCaseSensitive",
         "New\nQUIT\nquit\n",
         {received("New"), refused("New"), received("QUIT"), refused("QUIT"), received("quit")},
         ""},
        {"IgnoredCommandsTakeAnyArguments",
         input({"xboard", "level 40 5 0", "time 30000", "otim 29500", "result 1-0 {White mates}", "accepted setboard",
                "rejected usermove", "easy", "hard", "post", "random", "display-board", "quit"}),
         receivedAll({"xboard", "level 40 5 0", "time 30000", "otim 29500", "result 1-0 {White mates}",
                      "accepted setboard", "rejected usermove", "easy", "hard", "post", "random", "display-board",
                      "quit"}),
         startDisplay()},
        {"ProtoverAnswersAnyVersion",
         "protover 3\nprotover\nquit\n",
         {received("protover 3"), sent(featureLine), sent("feature done=1"), received("protover"), sent(featureLine),
          sent("feature done=1"), received("quit")},
         featureLine + "\nfeature done=1\n" + featureLine + "\nfeature done=1\n"},
        {"NewResetsTheGame", "e2e4\ne7e5\nnew\ndisplay-board\nquit\n",
         receivedAll({"e2e4", "e7e5", "new", "display-board", "quit"}), startDisplay()},
        {"QuitWithoutALineEnd", "xboard\nquit", {received("xboard"), received("quit")}, ""},
        // The end of input ends the engine like "quit", with nothing logged for it.
        {"EndOfInputWithoutQuit", "xboard\ne2e4\n", {received("xboard"), received("e2e4")}, ""},
        {"EndOfInputAfterBlanks", "xboard\n \t ", {received("xboard")}, ""},
        {"TextOfTheFullLengthIsWhole", full + "\nquit\n", {received(full), refused(full), received("quit")}, ""},
        {"TextOfTheFullLengthBeforeCrLf", full + "\r\nquit\n", {received(full), refused(full), received("quit")}, ""},
        {"TextOfTheFullLengthBeforeAComma", full + ",quit\n", {received(full), refused(full), received("quit")}, ""},
        {"LongerLineIsCut",
         full + " \t" + rest + "\nquit\n",
         {received(full), refused(full), received(rest), refused(rest), received("quit")},
         ""},
        {"RestOfACutLineIsTheNextCommand",
         full + "quit\nxboard\n",
         {received(full), refused(full), received("quit")},
         ""},
        {"QuotedTextOfTheFullLengthIsWhole",
         "\"" + full + "\"\nquit\n",
         {received(full), refused(full), received("quit")},
         ""},
        {"LongerQuotedTextIsCut",
         "\"" + full + "aaaa\"\nquit\n",
         {received(full), refused(full), received("aaaa\""), refused("aaaa\""), received("quit")},
         ""},
    };
}

class Reading : public testing::TestWithParam<LoopCase> {};

}  // namespace

TEST_P(Reading, Transcript) {
    const EngineRun run = runEngine(GetParam().input, "", 60);
    ASSERT_FALSE(run.timedOut) << "the engine did not end";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.log, log(GetParam().log));
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(E2eCommandLoop, Reading, testing::ValuesIn(loopCases()),
                         [](const testing::TestParamInfo<LoopCase>& testInfo) { return testInfo.param.name; });

// Input that arrives while the engine waits is read as it comes; the end of
// input then ends it, however long it waited.
TEST(E2eCommandLoop, EndOfInputEndsAWaitingEngine) {
    TempDir dir;
    EngineProcess engine(dir.path);
    engine.write("protover 2\n");
    ASSERT_EQ(splitLines(engine.waitForLines(2)).size(), 2u);
    engine.write("xboard\n");
    engine.closeInput();
    const EngineRun run = engine.wait(30);
    ASSERT_FALSE(run.timedOut) << "the engine did not end at the end of its input";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log({received("protover 2"), sent(featureLine), sent("feature done=1"), received("xboard")}));
}

// From a terminal a whole line is read; what follows the command on it is dropped.
TEST(E2eCommandLoop, TerminalLinesHoldOneCommandEach) {
    TempDir dir;
    EngineProcess engine(dir.path, "", EngineProcess::Input::Terminal);
    engine.write("e2e4,e7e5\n  \"a b\",c\ndisplay-board\nquit\n");
    const EngineRun run = engine.wait(30);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log,
              log({received("e2e4"), received("a b"), refused("a b"), received("display-board"), received("quit")}));
    EXPECT_EQ(run.out, display({{"rnbqkbnr", "pppppppp", "........", "........", "....P...", "........", "PPPP.PPP",
                                 "RNBQKBNR"},
                                "Black",
                                0,
                                "e3"}));
}

// The terminal's line editing shapes the line before the engine reads it:
// erase (DEL) and kill (^U), and an end-of-file character within a line,
// which only hands over what was typed so far.
TEST(E2eCommandLoop, TerminalLineEditingComesFirst) {
    TempDir dir;
    EngineProcess engine(dir.path, "", EngineProcess::Input::Terminal);
    engine.write(
        "nex\x7fw\ngarbage\x15"
        "force\nqu\x04it\n");
    const EngineRun run = engine.wait(30);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log({received("new"), received("force"), received("quit")}));
}

TEST(E2eCommandLoop, EndOfTerminalInputEndsTheEngine) {
    TempDir dir;
    EngineProcess engine(dir.path, "", EngineProcess::Input::Terminal);
    engine.write("xboard\n\x04");  // the terminal's end-of-file character at the start of a line
    const EngineRun run = engine.wait(30);
    ASSERT_FALSE(run.timedOut) << "the engine did not end";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log({received("xboard")}));
}

// However the input is cut into pieces on its way, the engine reads one
// stream: here a short piece that it reads alone, then more than a pipe
// holds, in lines of uneven lengths.
TEST(E2eCommandLoop, InputInPiecesIsOneStream) {
    std::vector<std::string> lines = {"note" + std::string(997, 'b')};
    for (int line = 0; line < 60; line++) {
        const char letter = static_cast<char>('c' + line % 20);
        lines.push_back("note" + std::to_string(line) + std::string(2000 + 31 * line, letter));
    }
    TempDir dir;
    EngineProcess engine(dir.path);
    engine.write(lines[0] + '\n');
    const std::string first = log(receivedAll({lines[0]}, true));
    const auto start = std::chrono::steady_clock::now();
    while (readFile(dir.path + "/pelvorn.log") != first &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
        std::this_thread::yield();
    engine.write(input(std::vector<std::string>(lines.begin() + 1, lines.end())));
    engine.closeInput();
    const EngineRun run = engine.wait(60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log(receivedAll(lines, true)));
}
