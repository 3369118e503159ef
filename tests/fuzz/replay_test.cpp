// The reader and move-input fuzz targets' checks, replayed on their kept
// corpora and on every input that once made them fail (regressions/), in
// each build; and the two oracles, the reading rules and the reference
// game, held to cases worked out by hand and to published perft counts.
// Linked with -Wl,--wrap=isatty,--wrap=fileno for the terminal stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kept_inputs.h"
#include "move_check.h"
#include "reader_check.h"
#include "reading_rules.h"
#include "reference_game.h"
#include "session.h"
#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;

using KEPTINPUTS::INPUTSOF;
using KEPTINPUTS::READBYTES;

std::vector<std::uint8_t> BYTESOF(std::string_view ATEXT) { return {ATEXT.begin(), ATEXT.end()}; }

// Runs ABODY in a child process, since a failed check ends the process:
// "" when the child ended normally, otherwise how it ended.
std::string INCHILD(const std::function<void()>& ABODY) { return RUNINCHILD(ABODY).HOWITENDED(); }

// The texts of READINGS in ABYTES.
std::vector<std::string> TEXTS(std::string_view ABYTES, const std::vector<READINGRULES::READING>& AREADINGS) {
    std::vector<std::string> TEXTS;
    for (const READINGRULES::READING& R : AREADINGS) TEXTS.emplace_back(R.TEXTIN(ABYTES));
    return TEXTS;
}

}  // namespace

// ---- The reading rules ----------------------------------------------------------------

struct READINGCASE {
    const char* BYTES;
    std::vector<std::string> PIPE;      // the texts from a pipe
    std::vector<std::size_t> PIPEENDS;  // the bytes consumed after each
    std::vector<std::string> TERMINAL;  // the texts from a terminal
};

TEST(FuzzReplay, ReadingRulesTellTheTextsAndTheirEnds) {
    const READINGCASE CASES[] = {
        {"e2e4,e7e5\n", {"e2e4", "e7e5"}, {5, 10}, {"e2e4"}},
        {" \tgo now \t\r\nquit", {"go now \t", "quit"}, {12, 16}, {"go now \t", "quit"}},
        {"\"a, b\" \t,x\r\r\n\"open\ny", {"a, b", "x", "", "open", "y"}, {9, 11, 13, 19, 20}, {"a, b", "open", "y"}},
        {"\"a\"b\n", {"a", "b"}, {3, 5}, {"a"}},
        {"\"a\"  \r\nb", {"a", "b"}, {7, 8}, {"a", "b"}},
        {" \t", {}, {}, {""}},
        {"\n", {""}, {1}, {""}},
        {"x\n\n", {"x", ""}, {2, 3}, {"x", ""}},
        {"a\rb\r", {"a", "b"}, {2, 4}, {"a"}},
    };
    for (const READINGCASE& C : CASES) {
        const std::string_view BYTES = C.BYTES;
        std::vector<READINGRULES::READING> READINGS;
        READINGRULES::PIPEREADINGS(BYTES, READINGS);
        EXPECT_EQ(TEXTS(BYTES, READINGS), C.PIPE) << BYTES;
        std::vector<std::size_t> ENDS;
        for (const READINGRULES::READING& R : READINGS) ENDS.push_back(R.END);
        EXPECT_EQ(ENDS, C.PIPEENDS) << BYTES;
        READINGRULES::TERMINALREADINGS(BYTES, READINGS);
        EXPECT_EQ(TEXTS(BYTES, READINGS), C.TERMINAL) << BYTES;
    }
}

// At the limit: a text of exactly the limit keeps its ending; a longer one
// is cut and its rest, after blanks, is the next text; a quoted one keeps
// its closing quote when it comes right at the limit.
TEST(FuzzReplay, ReadingRulesCutAtTheLimit) {
    const std::size_t L = 8;
    struct {
        std::string BYTES;
        std::vector<std::string> TEXTS;
        std::vector<std::size_t> ENDS;
    } CASES[] = {
        {"12345678\nz", {"12345678", "z"}, {9, 10}},
        {"12345678,z", {"12345678", "z"}, {9, 10}},
        {"123456789\n", {"12345678", "9"}, {8, 10}},
        {"12345678  y", {"12345678", "y"}, {8, 11}},
        {"\"12345678\" ,z", {"12345678", "z"}, {12, 13}},
        {"\"123456789\"", {"12345678", "9\""}, {9, 11}},
        {"\"12345678,9\"", {"12345678", "", "9\""}, {9, 10, 12}},
        {std::string(20, 'x'), {"xxxxxxxx", "xxxxxxxx", "xxxx"}, {8, 16, 20}},
    };
    for (const auto& C : CASES) {
        const std::vector<READINGRULES::READING> READINGS = READINGRULES::PIPEREADINGS(C.BYTES, L);
        EXPECT_EQ(TEXTS(C.BYTES, READINGS), C.TEXTS) << C.BYTES;
        std::vector<std::size_t> ENDS;
        for (const READINGRULES::READING& R : READINGS) ENDS.push_back(R.END);
        EXPECT_EQ(ENDS, C.ENDS) << C.BYTES;
    }
}

// The command fuzzer's telling of the rules and this one agree on every
// input kept for the two targets.
TEST(FuzzReplay, TheTwoTellingsOfTheReadingRulesAgree) {
    std::vector<fs::path> INPUTS = INPUTSOF("reader");
    const std::vector<fs::path> SESSIONS = INPUTSOF("session");
    INPUTS.insert(INPUTS.end(), SESSIONS.begin(), SESSIONS.end());
    ASSERT_FALSE(INPUTS.empty());
    for (const fs::path& INPUT : INPUTS) {
        const std::vector<std::uint8_t> BYTES = READBYTES(INPUT);
        const std::string_view TEXT(reinterpret_cast<const char*>(BYTES.data()), BYTES.size());
        EXPECT_EQ(TEXTS(TEXT, READINGRULES::PIPEREADINGS(TEXT)),
                  FUZZSESSION::SPLITCOMMANDS(BYTES.data(), BYTES.size()))
            << INPUT;
    }
}

// ---- The reader ------------------------------------------------------------------------

// Every reader input, and every session (a command stream as well), read
// through both doors with the engine's own limit.
TEST(FuzzReplay, EveryReaderInputReadsByTheRules) {
    std::vector<fs::path> INPUTS = INPUTSOF("reader");
    const std::vector<fs::path> SESSIONS = INPUTSOF("session");
    INPUTS.insert(INPUTS.end(), SESSIONS.begin(), SESSIONS.end());
    for (const fs::path& INPUT : INPUTS) {
        const std::vector<std::uint8_t> BYTES = READBYTES(INPUT);
        EXPECT_EQ(INCHILD([&] { READERCHECK::CHECKREADER(BYTES.data(), BYTES.size()); }), "") << INPUT;
    }
}

// The reader really takes the stand-in for a terminal: one text per line.
TEST(FuzzReplay, TheTerminalStandInIsReadLineByLine) {
    const std::vector<std::uint8_t> BYTES = BYTESOF("e2e4,e7e5\nquit\n");
    COMMANDINPUT = TERMINALSTANDIN(BYTES.data(), BYTES.size());
    std::string TEXT;
    ASSERT_TRUE(READCOMMAND(TEXT));
    EXPECT_EQ(TEXT, "e2e4");
    ASSERT_TRUE(READCOMMAND(TEXT));
    EXPECT_EQ(TEXT, "quit");
    EXPECT_FALSE(READCOMMAND(TEXT));
    COMMANDINPUT = nullptr;
}

// The check fails when the reader reads other bytes than the rules were
// told of: here the stream holds a comma where the rules see a blank.
TEST(FuzzReplay, TheReaderCheckCatchesAnotherReading) {
    EXPECT_NE(INCHILD([] {
                  char STREAMED[] = "e2e4,e7e5\n";
                  std::FILE* INPUT = fmemopen(STREAMED, sizeof STREAMED - 1, "r");
                  READERCHECK::CHECKDOOR(READERCHECK::DOOR::PIPE, INPUT, "e2e4 e7e5\n");
              }),
              "");
}

// ---- The reference game -----------------------------------------------------------------

TEST(FuzzReplay, ReferenceGameCountsThePublishedPerft) {
    const struct {
        const char* FEN;
        int DEPTH;
        unsigned long long LEAVES;
    } CASES[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    };
    for (const auto& C : CASES) {
        REFERENCE::POSITION P;
        ASSERT_TRUE(REFERENCE::FROMFEN(C.FEN, P)) << C.FEN;
        EXPECT_EQ(REFERENCE::PERFT(P, C.DEPTH), C.LEAVES) << C.FEN;
    }
}

// What move input does with a text, as the reference tells it.
TEST(FuzzReplay, ReferenceGameDecidesTexts) {
    const struct {
        const char* FEN;
        const char* TEXT;
        bool PLAYED;
        int PROMOTION;
        bool CHECKED;
    } CASES[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4 and more", true, 0, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e5", false, 0, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "E2E4", false, 0, false},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e", false, 0, false},
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", false, 0, false},
        {"5k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8", true, REFERENCE::QUEEN, false},
        {"5k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8n", true, REFERENCE::KNIGHT, false},
        {"5k2/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8N", true, REFERENCE::QUEEN, false},
        // Castling out of check is no move at all, so no remark on the king.
        {"4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1g1", false, 0, false},
        {"4k3/8/8/8/8/8/4r3/4K2R w K - 0 1", "e1f1", true, 0, false},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "e1g1", false, 0, false},
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true, 0, false},
        {"4k3/8/8/8/4r3/8/4B3/4K3 w - - 0 1", "e2d3", false, 0, true},
    };
    for (const auto& C : CASES) {
        REFERENCE::POSITION P;
        ASSERT_TRUE(REFERENCE::FROMFEN(C.FEN, P));
        REFERENCE::MOVELIST PSEUDO;
        REFERENCE::PSEUDOMOVES(P, PSEUDO);
        const REFERENCE::DECISION D = REFERENCE::DECIDE(P, PSEUDO, C.TEXT);
        EXPECT_EQ(D.PLAYED, C.PLAYED) << C.FEN << " " << C.TEXT;
        EXPECT_EQ(D.PLAYS.PROMOTION, C.PROMOTION) << C.FEN << " " << C.TEXT;
        EXPECT_EQ(D.CHECKED, C.CHECKED) << C.FEN << " " << C.TEXT;
    }
}

// ---- Move input --------------------------------------------------------------------------

TEST(FuzzReplay, EveryMoveInputPlaysByTheReferenceGame) {
    for (const fs::path& INPUT : INPUTSOF("moves")) {
        const std::vector<std::uint8_t> BYTES = READBYTES(INPUT);
        EXPECT_EQ(INCHILD([&] {
                      MOVECHECK::OPENLOG();
                      MOVECHECK::RUNMOVES(BYTES.data(), BYTES.size());
                  }),
                  "")
            << INPUT;
    }
}

// The steps a few bytes stand for, and the game they play: a legal move
// picked by number for each side, "new", a move named by two squares, and
// a text of three bytes.
TEST(FuzzReplay, MoveInputBytesBecomeSteps) {
    const std::uint8_t BYTES[] = {8, 0, 8, 0, 0, 224, 12, 28, 243, 'a', 'b', 'c'};
    std::vector<std::string> SHOWN;
    for (const MOVESTEPS::STEP& S : MOVESTEPS::ALLSTEPS(BYTES, sizeof BYTES)) SHOWN.push_back(S.NEW ? "new" : S.TEXT);
    EXPECT_EQ(SHOWN, (std::vector<std::string>{"b1c3", "a7a6", "new", "e2e4", "abc"}));
    EXPECT_EQ(INCHILD([&] {
                  MOVECHECK::OPENLOG();
                  MOVECHECK::RUNMOVES(BYTES, sizeof BYTES);
                  if (BOARD(55) != PAWN || BOARD(43) != EMPTY || SIDETOMOVE != -1) _exit(1);
              }),
              "");
}

// The game state check catches a state gone wrong in any of the figures it
// recounts, and passes the state as it is.
TEST(FuzzReplay, GameStateCheckCatchesABrokenState) {
    const std::uint8_t BYTES[] = {8, 0};  // b1c3
    const std::function<void()> BREAKS[] = {
        [] { MOVECONTROL(25)++; },           [] { BOARD(44) = KNIGHT; },  [] { MATERIALBALANCE(DEPTH) -= 100; },
        [] { MATERIALTOTAL(DEPTH) += 100; }, [] { EPFIELD(DEPTH) = 46; }, [] { CASTLING(2) = 1; },
        [] { BOARD(29) = EMPTY; },           [] { WKING = 24; },
    };
    auto CHECKAFTER = [&](const std::function<void()>& ABREAK) {
        return INCHILD([&] {
            MOVECHECK::OPENLOG();
            MOVECHECK::RUNMOVES(BYTES, sizeof BYTES);
            ABREAK();
            MOVECHECK::CHECKGAMESTATE(MOVECHECK::GAMENOW);
        });
    };
    EXPECT_EQ(CHECKAFTER([] {}), "");
    for (const std::function<void()>& BREAK : BREAKS) EXPECT_NE(CHECKAFTER(BREAK), "");
}
