// pelvorn-uci end to end: the real binary through pipes, in a temporary
// directory of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "protocol/levels.h"
#include "support/engine_process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(text))
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::string lastLineStartingWith(const std::string& text, const std::string& prefix) {
    const std::vector<std::string> found = linesStartingWith(text, prefix);
    return found.empty() ? "" : found.back();
}

// The total of "go perft 1" after the lines: how many legal moves the
// position the engine holds has, which tells positions apart.
std::string perftAfter(const std::string& lines, std::string* out = nullptr) {
    const EngineRun run = runEngine(lines + "go perft 1\nquit\n", "", 60);
    if (out != nullptr) *out = run.out;
    return lastLineStartingWith(run.out, "Nodes searched: ");
}

class TempDir {
public:
    TempDir() : path(makeTempDir()) {}
    ~TempDir() { removeTree(path); }
    const std::string path;
};

}  // namespace

TEST(UciE2e, HandshakeNamesTheEngineAndItsOptionsAndWritesNoFile) {
    TempDir dir;
    const EngineRun run = runEngine("uci\nisready\nquit\n", dir.path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "id name Pelvorn Velkarune 0.0.1\nid author the Pelvorn developers\n"
              "option name Debug Log File type string default \n"
              "option name Depth type spin default 4 min 1 max 9\n"
              "option name UCI_LimitStrength type check default false\n"
              "option name UCI_Elo type spin default " + std::to_string(LEVELS[0].ELO) + " min " +
                  std::to_string(LEVELS[0].ELO) + " max " + std::to_string(std::end(LEVELS)[-1].ELO) + "\n" +
              "option name Use Time type check default false\n"
              "option name Ponder type check default false\nuciok\nreadyok\n");
    EXPECT_EQ(run.err, "");
    // No log unless asked for.
    EXPECT_TRUE(fs::is_empty(dir.path));
}

TEST(UciE2e, EndOfInputIsQuitEvenWithABestmoveHeld) {
    for (const std::string input : {"uci\n", "position startpos\ngo infinite\n", ""}) {
        const EngineRun run = runEngine(input);
        ASSERT_FALSE(run.timedOut) << input;
        EXPECT_EQ(run.status, 0) << input;
        EXPECT_EQ(linesStartingWith(run.out, "bestmove").size(), 0u) << input;
    }
}

// Each iteration one info line of the usual form, the last line's main line
// starting with the bestmove and going on with the ponder move.
TEST(UciE2e, InfoLinesThenBestmoveWithItsPonderMove) {
    const EngineRun run = runEngine("position startpos moves e2e4 e7e5\ngo wtime 1000 btime 1000\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> infos = linesStartingWith(run.out, "info");
    ASSERT_EQ(infos.size(), 4u) << run.out;
    const std::regex form(
        R"(info depth (\d) score (cp -?\d+|mate -?\d+) nodes (\d+) time (\d+) nps (\d+) pv ([a-h][1-8][a-h][1-8][qrbn]?)( [a-h][1-8][a-h][1-8][qrbn]?)*)");
    std::smatch match;
    for (std::size_t i = 0; i < infos.size(); i++) {
        ASSERT_TRUE(std::regex_match(infos[i], match, form)) << infos[i];
        EXPECT_EQ(match[1], std::to_string(i + 1));
    }
    const std::vector<std::string> pv = [&] {
        std::vector<std::string> words;
        std::string rest = infos.back().substr(infos.back().find(" pv ") + 4);
        for (std::size_t at = 0; at != std::string::npos;) {
            const std::size_t end = rest.find(' ', at);
            words.push_back(rest.substr(at, end == std::string::npos ? end : end - at));
            at = end == std::string::npos ? end : end + 1;
        }
        return words;
    }();
    ASSERT_GE(pv.size(), 2u);
    EXPECT_EQ(lastLineStartingWith(run.out, "bestmove"), "bestmove " + pv[0] + " ponder " + pv[1]);
    EXPECT_EQ(run.out.substr(run.out.size() - lastLineStartingWith(run.out, "bestmove").size() - 1),
              lastLineStartingWith(run.out, "bestmove") + "\n");
}

TEST(UciE2e, ScoresAndBestmoveAtTheEndOfTheGame) {
    struct Case {
        const char* name;
        const char* position;
        const char* lastInfo;  // the start of the last info line
        const char* bestmove;
    };
    const Case cases[] = {
        {"checkmated by moves", "position startpos moves f2f3 e7e5 g2g4 d8h4", "info depth 0 score mate 0",
         "bestmove 0000"},
        {"stalemate", "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "info depth 0 score cp 0", "bestmove 0000"},
        {"mate in one", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "info depth 4 score mate 1 ",
         "bestmove a1a8"},
        {"mated in one", "position fen r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1 moves a8b8 g1h1", "info depth 4 score mate ",
         "bestmove b8b1"},
        {"promotion in the bestmove", "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1", "info depth 4 ", "bestmove a7a8q"},
    };
    for (const Case& c : cases) {
        const EngineRun run = runEngine(std::string(c.position) + "\ngo\nquit\n");
        ASSERT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(lastLineStartingWith(run.out, "info").rfind(c.lastInfo, 0), 0u) << c.name << "\n" << run.out;
        EXPECT_EQ(lastLineStartingWith(run.out, "bestmove").substr(0, std::string(c.bestmove).size()), c.bestmove)
            << c.name << "\n"
            << run.out;
    }
}

// A mating move ends the main line: the illegal reply the search proves the
// mate with is neither in the pv nor offered to ponder on.
TEST(UciE2e, MateEndsTheMainLine) {
    const EngineRun run = runEngine("position startpos moves e2e4 e7e5 f1c4 b8c6 d1h5 g8f6\ngo\nquit\n");
    ASSERT_EQ(run.status, 0);
    const std::string info = lastLineStartingWith(run.out, "info");
    EXPECT_EQ(info.rfind("info depth 4 score mate 1 nodes 5096 ", 0), 0u) << run.out;
    EXPECT_EQ(info.substr(info.size() - 8), " pv h5f7") << run.out;
    EXPECT_EQ(lastLineStartingWith(run.out, "bestmove"), "bestmove h5f7") << run.out;
}

// Held bestmoves: isready is answered at once, the bestmove comes only
// with stop or ponderhit.
TEST(UciE2e, InfiniteAndPonderHoldTheBestmoveUntilStopOrPonderhit) {
    for (const auto& [go, release] : {std::pair<std::string, std::string>{"go infinite", "stop"},
                                      std::pair<std::string, std::string>{"go ponder wtime 5000", "ponderhit"}}) {
        TempDir dir;
        EngineProcess engine(dir.path);
        engine.write("position startpos moves e2e4\n" + go + "\nisready\n");
        std::string out;
        for (int tries = 0; tries < 600 && out.find("readyok\n") == std::string::npos; tries++)
            out = engine.waitForLines(static_cast<int>(splitLines(out).size()) + 1, 0.1);
        ASSERT_NE(out.find("readyok\n"), std::string::npos) << out;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        out = engine.waitForLines(1000, 0.2);
        EXPECT_EQ(out.find("bestmove"), std::string::npos) << go << "\n" << out;
        engine.write(release + "\nstop\nquit\n");
        const EngineRun run = engine.wait(30);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(linesStartingWith(run.out, "bestmove").size(), 1u) << go << "\n" << run.out;
    }
}

// A bad line gets an info string naming the fault, and the position stays
// as it was (a moves list: as before the bad move), as "go perft 1" shows.
TEST(UciE2e, BadInputIsNamedAndLeavesTheEngineSound) {
    struct Case {
        std::string lines;
        std::string says;   // in the info string
        std::string perft;  // the position's legal moves after it
    };
    const std::string opening = "position startpos moves e2e4 e7e5\n";  // 29 moves for white
    const std::vector<Case> cases = {
        {opening + "position startpos moves e2e4 e7e5 g1f3 zz b8c6\n", "malformed move zz", "29"},
        {opening + "position startpos moves e2e4 e7e5 g1f3 e8e6\n", "illegal move e8e6", "29"},
        {opening + "position startpos moves e2e4 e7e5 e2e4q\n", "not a promotion", "29"},
        {opening + "position startpos moves e2e4 e7e5 E2E4\n", "malformed move E2E4", "29"},
        // A move that leaves the mover's king attacked; only g7g6 is left.
        {opening + "position startpos moves e2e4 f7f6 d1h5 a7a6\n", "illegal move a7a6", "1"},
        {opening + "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1\n", "rank 1", "29"},
        {opening + "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1\n", "side to move", "29"},
        {opening + "position fen 8/8/8/8/8/8/8/K1K4k w - - 0 1\n", "white has 2 kings", "29"},
        {opening + "position fen 8/8/8/8/8/8/8/K7 w - - 0 1\n", "black has 0 kings", "29"},
        {opening + "position fen P6k/8/8/8/8/8/8/K7 w - - 0 1\n", "first or last rank", "29"},
        {opening + "position fen 7k/8/8/8/8/8/8/K6R w - - 0 1\n", "not to move (black) is in check", "29"},
        {opening + "position fen qqqqkqqq/qqqqqqqq/q7/8/8/8/8/K7 w - - 0 1\n", "more than 16 pieces", "29"},
        {opening + "position fen 4k3/8/8/8/8/8/8/4K3 w K - 0 1\n", "castling right K", "29"},
        {opening + "position fen 4k3/8/8/4P3/8/8/8/4K3 w - e6 0 1\n", "en-passant square", "29"},
        {opening + "position fen 4k3/8/8/8/8/8/8/4K3 w - - x 1\n", "halfmove clock", "29"},
        {opening + "position fen\n", "at least the placement", "29"},
        {opening + "position\n", "startpos or fen", "29"},
        {opening + "position startpos e2e4\n", "where moves or the end belongs", "29"},
        {opening + "setoption name Hash value 64\n", "unknown option Hash", "29"},
        {opening + "register later\n", "no registration", "29"},
        {opening + "\x01\xff garbage\n", "unknown command ??", "29"},
        {opening + "go perft 0\n", "depth of 1 to", "29"},
        {opening + "go perft x\n", "depth of 1 to", "29"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(perftAfter(c.lines, &out), "Nodes searched: " + c.perft) << c.lines << out;
        bool named = false;
        for (const std::string& line : linesStartingWith(out, "info string "))
            named = named || line.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << c.lines << out;
    }
}

TEST(UciE2e, UnknownWordsBeforeACommandArePassedOver) {
    const EngineRun run = runEngine("joho isready\nquit\n");
    EXPECT_EQ(run.out, "info string unknown command joho\nreadyok\n");
}

TEST(UciE2e, LinesOfAnyLengthAndBinaryBytes) {
    std::string input = "position startpos moves " + std::string(3 << 20, 'e') + "\n";
    input += std::string("\0\0\r\n\xff\xfe\n", 7) + "position startpos moves e2e4" + std::string(100000, ' ') + "\n";
    const EngineRun run = runEngine(input + "go perft 1\nquit\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("info string line of more than 1048576 bytes ignored\n"), std::string::npos);
    EXPECT_EQ(lastLineStartingWith(run.out, "Nodes searched: "), "Nodes searched: 20");
}

TEST(UciE2e, PerftMatchesThePublishedCounts) {
    struct Case {
        const char* position;
        int depth;
        const char* total;
        std::size_t moves;
    };
    const Case cases[] = {
        {"startpos", 4, "197281", 20},
        {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, "97862", 48},
        {"fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, "674624", 14},
        {"fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, "422333", 6},
        {"fen r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, "9467", 6},
        {"fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, "62379", 44},
        {"fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, "89890", 46},
        // Perft from a position reached by moves, with an en-passant capture open.
        {"startpos moves e2e4 a7a6 e4e5 d7d5", 1, "31", 31},
    };
    for (const Case& c : cases) {
        const EngineRun run =
            runEngine("position " + std::string(c.position) + "\ngo perft " + std::to_string(c.depth) + "\nquit\n");
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(lastLineStartingWith(run.out, "Nodes searched: "), std::string("Nodes searched: ") + c.total)
            << c.position;
        const std::regex form(R"([a-h][1-8][a-h][1-8][qrbn]?: (\d+))");
        std::uint64_t sum = 0;
        std::size_t count = 0;
        for (const std::string& line : splitLines(run.out)) {
            std::smatch match;
            if (!std::regex_match(line, match, form)) continue;
            sum += std::stoull(match[1]);
            count++;
        }
        EXPECT_EQ(std::to_string(sum), c.total) << c.position;
        EXPECT_EQ(count, c.moves) << c.position;
    }
    // The en-passant capture is among them.
    EXPECT_NE(runEngine("position startpos moves e2e4 a7a6 e4e5 d7d5\ngo perft 1\n").out.find("e5d6: 1\n"),
              std::string::npos);
}

// A FEN's castling rights and en-passant square give the same tree as the
// moves that reach its position.
TEST(UciE2e, PerftFromAFenEqualsPerftFromTheMovesThatReachIt) {
    struct Case {
        const char* fen;
        const char* moves;
    };
    const Case cases[] = {
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "g1f3 d7d5 f3g1 d5d4 e2e4"},
        // Both king's rooks moved and back: castling only on the queen's side.
        {"rnbqk2r/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w Qq - 8 6",
         "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 h1g1 h8g8 g1h1 g8h8"},
        {"r1bqkbnr/pppppppp/n7/8/8/7N/PPPPPPPP/RNBQKB1R w KQkq - 2 2", "g1h3 b8a6"},
    };
    for (const Case& c : cases) {
        const EngineRun fen = runEngine("position fen " + std::string(c.fen) + "\ngo perft 4\nquit\n");
        const EngineRun moves = runEngine("position startpos moves " + std::string(c.moves) + "\ngo perft 4\nquit\n");
        EXPECT_NE(lastLineStartingWith(fen.out, "Nodes searched: "), "") << c.fen << fen.out;
        EXPECT_EQ(fen.out, moves.out) << c.fen;
    }
}

// Perft puts the engine's state back, search memory and all: the search
// after it is the one without it, node for node.
TEST(UciE2e, PerftLeavesTheSearchAsItWas) {
    const std::string game = "position startpos moves e2e4\ngo\nposition startpos moves e2e4 c7c5 g1f3\n";
    const EngineRun plain = runEngine(game + "go\nquit\n");
    const EngineRun withPerft = runEngine(game + "go perft 3\ngo\nquit\n");
    std::vector<std::string> a, b;
    for (const std::string& line : splitLines(plain.out))
        if (line.rfind("info", 0) == 0 || line.rfind("bestmove", 0) == 0)
            a.push_back(line.substr(0, line.find(" time ")));
    for (const std::string& line : splitLines(withPerft.out))
        if (line.rfind("info", 0) == 0 || line.rfind("bestmove", 0) == 0)
            b.push_back(line.substr(0, line.find(" time ")));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 10u);
}

TEST(UciE2e, DebugLogFileHoldsTheDialogue) {
    TempDir dir;
    const EngineRun run = runEngine(
        "uci\nsetoption name Debug Log File value my log.txt\nisready\nposition startpos moves e2e4 f7f6 d1h5 a7a6\n"
        "setoption name debug log file value\nisready\nquit\n",
        dir.path);
    ASSERT_EQ(run.status, 0);
    const std::string log = readFile(dir.path + "/my log.txt");
    const std::vector<std::string> lines = splitLines(log);
    ASSERT_GE(lines.size(), 6u) << log;
    EXPECT_EQ(lines[0], bannerLine());
    EXPECT_EQ(lines[1], "-> setoption name Debug Log File value my log.txt");
    EXPECT_EQ(lines[2], "-> isready");
    EXPECT_EQ(lines[3], "<- readyok");
    EXPECT_EQ(lines[4], "-> position startpos moves e2e4 f7f6 d1h5 a7a6");
    // The engine's own remark on the refused move, as in pelvorn.log.
    EXPECT_EQ(lines[5], "** Black king on e8 is being checked.") << log;
    EXPECT_EQ(lines[6], "<- info string illegal move a7a6: the position stands after move 3 of the list");
    EXPECT_EQ(lines.back(), "-> setoption name debug log file value");
    // The option set to nothing is off again: the second isready is not there.
    EXPECT_EQ(log.find("readyok", log.find("readyok") + 1), std::string::npos);
}

TEST(UciE2e, DebugLogFileThatCannotBeOpenedIsSaidAndNothingElseChanges) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path + "/fifo").c_str(), 0600), 0);
    fs::create_directory(dir.path + "/sub");
    for (const std::string name : {"missing/dir/log", "sub", "fifo"}) {
        const EngineRun run =
            runEngine("setoption name Debug Log File value " + name + "\nisready\nquit\n", dir.path, 20);
        ASSERT_FALSE(run.timedOut) << name;
        EXPECT_EQ(run.out, "info string cannot open debug log file " + name + " as a plain file, no log\nreadyok\n")
            << name;
    }
}

// pelvorn-uci's own reading of positions: ucinewgame and any other start
// begin anew, a FEN of the start position is the start position.
// "go depth N" and the Depth option set the number of iterations; a depth
// out of range is said and clamped.
TEST(UciE2e, DepthOfAGoFromItsWordOrTheOption) {
    struct Case {
        const char* lines;
        int iterations;
        const char* says;  // an info string, or ""
    };
    const Case cases[] = {
        {"go depth 1", 1, ""},
        {"go depth 6", 6, ""},
        {"go depth 0", 1, "info string go depth 0 out of 1 to 9, 1 used"},
        // The deepest, on a position whose tree is small.
        {"position fen 7k/8/6KQ/8/8/8/8/8 b - - 0 1\ngo depth 99999999999999999999", 9,
         "info string go depth 4503599627370496 out of 1 to 9, 9 used"},
        {"go depth x", 4, "info string go depth needs a number, passed over"},
        {"setoption name Depth value 2\ngo", 2, ""},
        {"setoption name depth value 3\ngo wtime 100 btime 100", 3, ""},
        {"setoption name Depth value 2\ngo depth 3", 3, ""},
        {"setoption name Depth value -3\ngo", 1, "info string Depth -3 out of 1 to 9, 1 used"},
        {"setoption name Depth value two\ngo", 4, "info string Depth needs a number, nothing changed"},
        {"setoption name Depth value 2\nucinewgame\ngo", 2, ""},
    };
    for (const Case& c : cases) {
        const EngineRun run = runEngine("position startpos moves e2e4\n" + std::string(c.lines) + "\nquit\n");
        ASSERT_EQ(run.status, 0) << c.lines;
        const std::vector<std::string> infos = linesStartingWith(run.out, "info depth ");
        ASSERT_EQ(infos.size(), static_cast<std::size_t>(c.iterations)) << c.lines << "\n" << run.out;
        EXPECT_EQ(infos.back().rfind("info depth " + std::to_string(c.iterations) + " ", 0), 0u) << run.out;
        const std::vector<std::string> said = linesStartingWith(run.out, "info string");
        EXPECT_EQ(said, *c.says == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.says}) << run.out;
        EXPECT_EQ(linesStartingWith(run.out, "bestmove").size(), 1u) << run.out;
    }
}

TEST(UciE2e, TheStartPositionAsAFenIsStartpos) {
    const std::string moves = " moves e2e4 e7e5 g1f3\ngo\n";
    const EngineRun a = runEngine("position startpos" + moves + "quit\n");
    const EngineRun b =
        runEngine("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" + moves + "quit\n");
    EXPECT_EQ(lastLineStartingWith(a.out, "bestmove"), lastLineStartingWith(b.out, "bestmove"));
    EXPECT_EQ(lastLineStartingWith(a.out, "info depth 4").substr(0, 40),
              lastLineStartingWith(b.out, "info depth 4").substr(0, 40));
}

namespace {

// Reads the engine's output until a line starts with `prefix`; "" when
// none comes within the time.
std::string waitForLineStarting(EngineProcess& engine, const std::string& prefix, double seconds) {
    std::string out;
    for (int tries = 0; tries < static_cast<int>(seconds * 20); tries++) {
        out = engine.waitForLines(static_cast<int>(splitLines(out).size()) + 1, 0.05);
        const std::string line = lastLineStartingWith(out, prefix);
        if (!line.empty()) return line;
    }
    return "";
}

}  // namespace

// The deepest search and the deepest perft keep reading: isready is
// answered while they run, stop ends them with what they have, and quit or
// the end of input end the process, status 0.
TEST(UciE2e, ReadsWhileItSearchesOrCounts) {
    struct Case {
        const char* go;
        const char* running;  // a line that shows it is under way
        const char* ending;   // how it ends
        const char* answer;   // the line the ending brings, or "" for the end of the process
    };
    const Case cases[] = {
        {"go depth 9", "info depth 1 ", "stop", "bestmove "},
        // Analysis deepens past the Depth option's four plies.
        {"go infinite", "info depth 5 ", "stop", "bestmove "},
        {"go perft 12", "", "stop", "Nodes searched: "},
        {"go depth 9", "info depth 1 ", "quit", ""},
        {"go perft 12", "", "quit", ""},
        {"go infinite", "info depth 1 ", "", ""},  // the end of input
        {"go perft 12", "", "", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        EngineProcess engine(dir.path);
        // A middle-game position with checks and captures about.
        engine.write("position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8\n" +
                     std::string(c.go) + "\n");
        if (*c.running != '\0') {
            ASSERT_NE(waitForLineStarting(engine, c.running, 30), "") << c.go;
        }
        engine.write("isready\n");
        ASSERT_EQ(waitForLineStarting(engine, "readyok", 30), "readyok") << c.go;
        if (*c.ending == '\0')
            engine.closeInput();
        else
            engine.write(std::string(c.ending) + "\n");
        if (*c.answer != '\0') {
            EXPECT_NE(waitForLineStarting(engine, c.answer, 30), "") << c.go;
            engine.write("quit\n");
        }
        const EngineRun run = engine.wait(30);
        ASSERT_FALSE(run.timedOut) << c.go << " " << c.ending;
        EXPECT_EQ(run.status, 0) << c.go << " " << c.ending;
        const std::vector<std::string> best = linesStartingWith(run.out, "bestmove ");
        if (std::string(c.answer) == "bestmove ") {
            // The move of the deepest finished iteration, which its main line starts with.
            const std::vector<std::string> infos = linesStartingWith(run.out, "info depth ");
            ASSERT_EQ(best.size(), 1u) << run.out;
            const std::string pv = infos.back().substr(infos.back().find(" pv ") + 4);
            EXPECT_EQ(best[0].substr(9, best[0].find(' ', 9) - 9), pv.substr(0, pv.find(' '))) << run.out;
        } else {
            EXPECT_EQ(best.size(), 0u) << run.out;
        }
    }
}

// After a refused position there is none: go answers for none until the
// next accepted one. The moves before a bad one stay played, so that a
// position continuing them still works.
TEST(UciE2e, NoSearchAfterARefusedPosition) {
    const std::string game = "position startpos moves e2e4 c7c5\ngo\n";
    const char* const refusals[] = {
        "position fen 4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",
        "position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q",
        "position startpos moves e2e4 c7c5 g1f3 zz",
        "position startpos moves e2e4 e7e5 e1e3",
        "position startpos junk",
        "position",
    };
    for (const char* refusal : refusals) {
        for (const char* go : {"go", "go depth 2", "go infinite\nstop"}) {
            const EngineRun run = runEngine(game + refusal + "\n" + go + "\nquit\n");
            ASSERT_EQ(run.status, 0);
            const std::vector<std::string> lines = splitLines(run.out);
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], "info string no position: the last one was refused") << refusal;
            EXPECT_EQ(lines.back(), "bestmove 0000") << refusal << "\n" << run.out;
        }
        // The next accepted position is searched again.
        const EngineRun again = runEngine(game + refusal + "\nposition startpos moves e2e4 c7c5 g1f3\ngo\nquit\n");
        EXPECT_NE(lastLineStartingWith(again.out, "bestmove "), "bestmove 0000") << refusal;
        EXPECT_EQ(again.out.find("no position"), std::string::npos) << refusal;
    }
}

// searchmoves restricts the root moves; a promotion is told by its letter.
TEST(UciE2e, SearchmovesRestrictTheRootMoves) {
    struct Case {
        const char* lines;
        std::vector<std::string> allowed;
    };
    const Case cases[] = {
        {"position startpos\ngo searchmoves a2a3 h2h3", {"a2a3", "h2h3"}},
        {"position startpos\ngo depth 3 searchmoves g1h3", {"g1h3"}},
        {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1\ngo searchmoves a7a8n a1b1", {"a7a8n", "a1b1"}},
        {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1\ngo searchmoves a7a8r", {"a7a8r"}},
        // None of them is a move: all are searched.
        {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1\ngo searchmoves e2e4", {"a7a8q"}},
    };
    for (const Case& c : cases) {
        const EngineRun run = runEngine(std::string(c.lines) + "\nquit\n");
        const std::string best = lastLineStartingWith(run.out, "bestmove ");
        const std::string move = best.substr(9, best.find(' ', 9) - 9);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), move), c.allowed.end()) << c.lines << "\n" << run.out;
    }
}

// The levels: UCI_Elo picks the depth whose measured rating is nearest, and
// says which; Use Time turns nodes, movetime and the clocks into limits.
TEST(UciE2e, StrengthAndTimeControls) {
    struct Case {
        std::string lines;
        std::string says;  // an info string's start, or ""
        int iterations;    // -1: more than four
    };
    // The levels' table is docs/levels.json: the cases take their ratings
    // from it, so that a new ladder changes no test.
    const std::string LIMIT = "setoption name UCI_LimitStrength value true\n";
    const auto ELO = [](int AELO) { return "setoption name UCI_Elo value " + std::to_string(AELO) + "\n"; };
    const auto SAYS = [](int AELO, int ADEPTH) {
        return "info string UCI_Elo " + std::to_string(AELO) + ": depth " + std::to_string(ADEPTH);
    };
    const LEVELTYPE FIRST = LEVELS[0], SECOND = LEVELS[1], LAST = std::end(LEVELS)[-1];
    const Case cases[] = {
        {LIMIT + ELO(SECOND.ELO) + "go", SAYS(SECOND.ELO, SECOND.DEPTH), SECOND.DEPTH},
        {LIMIT + ELO(FIRST.ELO) + "go", SAYS(FIRST.ELO, FIRST.DEPTH), FIRST.DEPTH},
        {ELO(0) + LIMIT + "go", SAYS(FIRST.ELO, FIRST.DEPTH), FIRST.DEPTH},
        {LIMIT + ELO(9999) + "go depth 2", SAYS(LAST.ELO, LAST.DEPTH), 2},
        {ELO(FIRST.ELO) + "go", "", 4},  // the limit is off
        // Without Use Time the limits change nothing.
        {"go nodes 50 movetime 1", "", 4},
        {"setoption name Use Time value true\ngo", "", 4},
        {"setoption name Use Time value true\ngo nodes 300000", "", -1},
        {"setoption name Use Time value true\ngo nodes 1", "", 1},
        {"setoption name Use Time value maybe\ngo", "info string Use Time needs true or false", 4},
        {"setoption name Ponder value true\ngo", "", 4},
    };
    for (const Case& c : cases) {
        const EngineRun run = runEngine("position startpos moves e2e4\n" + c.lines + "\nquit\n");
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> infos = linesStartingWith(run.out, "info depth ");
        if (c.iterations > 0)
            EXPECT_EQ(infos.size(), static_cast<std::size_t>(c.iterations)) << c.lines << "\n" << run.out;
        else
            EXPECT_GT(infos.size(), 4u) << c.lines << "\n" << run.out;
        if (!c.says.empty()) {
            EXPECT_EQ(lastLineStartingWith(run.out, "info string").rfind(c.says, 0), 0u) << run.out;
        }
        EXPECT_EQ(linesStartingWith(run.out, "bestmove ").size(), 1u);
    }
    // With Use Time a node limit bounds every finished iteration.
    const EngineRun run = runEngine("setoption name Use Time value true\nposition startpos\ngo nodes 20000\nquit\n");
    for (const std::string& info : linesStartingWith(run.out, "info depth ")) {
        const std::size_t at = info.find(" nodes ") + 7;
        EXPECT_LE(std::stoull(info.substr(at)), 20000u) << info;
    }
}

// The debug log refuses the kernel's own files, and shares its name as
// pelvorn.log does: a second engine takes the next free name.
TEST(UciE2e, DebugLogFileRefusesKernelFilesAndSharesItsName) {
    for (const std::string name : {"/proc/self/comm", "/proc/self/attr/current", "/sys/kernel/profiling", "/dev/null"}) {
        const EngineRun run = runEngine("setoption name Debug Log File value " + name + "\nisready\nquit\n", "", 20);
        EXPECT_EQ(run.out, "info string cannot open debug log file " + name + " as a plain file, no log\nreadyok\n")
            << name;
    }
    TempDir dir;
    EngineProcess first(dir.path);
    first.write("setoption name Debug Log File value game.log\nisready\n");
    ASSERT_EQ(waitForLineStarting(first, "readyok", 20), "readyok");
    const EngineRun second =
        runEngine("setoption name Debug Log File value game.log\nisready\nquit\n", dir.path, 20);
    EXPECT_EQ(second.out, "info string debug log file game.log in use, writing game-2.log\nreadyok\n");
    first.write("position startpos\nquit\n");
    EXPECT_EQ(first.wait(20).status, 0);
    const std::vector<std::string> mine = splitLines(readFile(dir.path + "/game.log"));
    const std::vector<std::string> theirs = splitLines(readFile(dir.path + "/game-2.log"));
    ASSERT_EQ(mine.size(), 6u) << readFile(dir.path + "/game.log");
    EXPECT_EQ(mine[4], "-> position startpos");
    ASSERT_EQ(theirs.size(), 6u) << readFile(dir.path + "/game-2.log");
    EXPECT_EQ(theirs[2], "<- info string debug log file game.log in use, writing game-2.log");
}
