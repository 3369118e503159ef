// Commands that pychess and gnome-chess send and the engine does not know,
// taken from their sessions with pelvorn (pelvorn.log under each GUI): each is
// refused in the log, nothing reaches standard output for it, and the game
// goes on as if it had not been sent.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

struct Line {
    std::string text;
    bool unknown = false;  // a command the engine does not know
};

struct Session {
    std::string name;
    std::vector<Line> lines;  // then "quit"
    int moves = 0;            // the "move" lines the engine sends
};

void PrintTo(const Session& session, std::ostream* os) { *os << session.name; }

// The lines in order; texts after "!" are commands the engine does not know.
std::vector<Line> lines(const std::vector<std::string>& texts) {
    std::vector<Line> result;
    for (const std::string& text : texts) {
        if (text.size() > 1 && text[0] == '!')
            result.push_back({text.substr(1), true});
        else
            result.push_back({text, false});
    }
    return result;
}

std::vector<Line> operator+(std::vector<Line> first, const std::vector<Line>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// pychess's handshake: it accepts or rejects each feature, starts a game and
// sets the strength and the clocks (here of a 30-second game).
std::vector<Line> pychessStart() {
    return lines({"xboard", "protover 2", "accepted ping", "accepted setboard", "accepted usermove", "accepted memory",
                  "accepted sigint", "rejected sigterm", "accepted myname", "accepted done", "new", "post", "hard",
                  "easy", "level 0 0:30 0"});
}

// pychess tells an engine without "setboard" a position in edit mode, piece
// by piece: here the initial position, as its Setup Position dialog starts a game.
std::vector<Line> pychessEditMode() {
    return lines({"force", "force", "!edit", "!#",   "!Ra1", "!Nb1", "!Bc1", "!Qd1", "!Ke1", "!Bf1",
                  "!Ng1",  "!Rh1",  "!Pa2",  "!Pb2", "!Pc2", "!Pd2", "!Pe2", "!Pf2", "!Pg2", "!Ph2",
                  "!c",    "!Pa7",  "!Pb7",  "!Pc7", "!Pd7", "!Pe7", "!Pf7", "!Pg7", "!Ph7", "!Ra8",
                  "!Nb8",  "!Bc8",  "!Qd8",  "!Ke8", "!Bf8", "!Ng8", "!Rh8", "!c",   "!."});
}

std::vector<Session> sessions() {
    return {
        // The engine manager probes a new binary for the other protocol first.
        {"PychessProbesForUci", lines({"!uci"}), 0},
        // Before "go" pychess names the side to play: "white" or "black".
        {"PychessGameAsWhite",
         pychessStart() + lines({"time 2999", "otim 3000", "!white", "go", "time 2977", "otim 2578", "b8c6",
                                 "time 2956", "otim 2439", "g8f6", "time 2939", "otim 2388", "d7d5"}),
         4},
        // Below the top strength pychess limits the depth with "sd" and
        // gives the engine a handicapped clock.
        {"PychessGameAtStrength5",
         lines({"xboard",
                "protover 2",
                "accepted ping",
                "accepted setboard",
                "accepted usermove",
                "accepted memory",
                "accepted sigint",
                "rejected sigterm",
                "accepted myname",
                "accepted done",
                "new",
                "post",
                "!sd 5",
                "hard",
                "easy",
                "random",
                "level 0 0:20 0",
                "time 63",
                "otim 2000",
                "!white",
                "go",
                "time 62",
                "otim 1986",
                "d7d5"}),
         2},
        {"PychessGameAsBlackFromSetupPosition",
         pychessStart() + pychessEditMode() +
             lines({"time 2978", "otim 2944", "g1f3", "!black", "go", "time 2959", "otim 2890", "d2d4", "time 2944",
                    "otim 2833", "c1e3"}),
         3},
        // gnome-chess takes back the person's move and the engine's answer
        // with "undo"; the engine keeps both and answers the next move from there.
        {"GnomeChessTakeBack",
         lines({"xboard", "random", "force", "e2e4", "go", "force", "!undo", "force", "!undo", "force", "d2d4", "go"}),
         2},
    };
}

std::string inputOf(const std::vector<Line>& session, bool withUnknown) {
    std::string text;
    for (const Line& line : session)
        if (withUnknown || !line.unknown) text += line.text + '\n';
    return text + "quit\n";
}

// The log of the whole session, built from that of the session without the
// unknown commands: each unknown command is received and refused where it
// was sent, between what the commands before and after it left there.
std::string expectedLog(const std::vector<Line>& session, const std::string& knownLog) {
    const std::vector<std::string> knownLines = splitLines(knownLog);
    std::size_t next = 1;  // after the banner
    std::string text = knownLines.empty() ? "" : knownLines[0] + '\n';
    auto copyCommand = [&]() {  // one received line and what followed it
        text += knownLines.at(next++) + '\n';
        while (next < knownLines.size() && knownLines[next].rfind("-> ", 0) != 0) text += knownLines[next++] + '\n';
    };
    for (const Line& line : session) {
        if (line.unknown)
            text += received(line.text) + '\n' + refused(line.text) + '\n';
        else if (next < knownLines.size())
            copyCommand();
    }
    while (next < knownLines.size()) copyCommand();  // "quit"
    return text;
}

class UnknownCommands : public testing::TestWithParam<Session> {};

}  // namespace

TEST_P(UnknownCommands, AreRefusedAndTheGameGoesOn) {
    const Session& session = GetParam();
    const EngineRun withoutThem = runEngine(inputOf(session.lines, false), "", 60);
    const EngineRun withThem = runEngine(inputOf(session.lines, true), "", 60);
    ASSERT_FALSE(withoutThem.timedOut);
    ASSERT_FALSE(withThem.timedOut) << "the engine did not end";
    EXPECT_EQ(withThem.status, 0);
    EXPECT_EQ(withThem.err, "");

    // Nothing on standard output for them, and the same game.
    EXPECT_EQ(withThem.out, withoutThem.out);
    int moves = 0;
    for (const std::string& line : splitLines(withThem.out)) {
        EXPECT_TRUE(line.rfind("feature ", 0) == 0 || line.rfind("move ", 0) == 0 || line.rfind("# ", 0) == 0)
            << "no protocol line: " << line;
        if (line.rfind("move ", 0) == 0) ++moves;
    }
    EXPECT_EQ(moves, session.moves);

    EXPECT_EQ(withThem.log, expectedLog(session.lines, withoutThem.log));
}

INSTANTIATE_TEST_SUITE_P(E2eGuiCommands, UnknownCommands, testing::ValuesIn(sessions()),
                         [](const testing::TestParamInfo<Session>& testInfo) { return testInfo.param.name; });
