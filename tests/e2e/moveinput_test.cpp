// The GUI's moves: which texts are played, which are refused, and the board after them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

// Plays `commands`, then "display-board" and "quit"; the engine plays neither side.
EngineRun play(const std::vector<std::string>& commands) {
    std::vector<std::string> all = commands;
    all.push_back("display-board");
    all.push_back("quit");
    return runEngine(input(all), "", 60);
}

// The log of `commands` played through `play`, each accepted.
std::string acceptedLog(const std::vector<std::string>& commands) {
    std::vector<std::string> all = commands;
    all.push_back("display-board");
    all.push_back("quit");
    return log(receivedAll(all));
}

}  // namespace

TEST(E2eMoveInput, RefusedTextsLeaveTheGameAlone) {
    // From the start: a square too far, a black move with white to move,
    // too short, capitals, no move at all, equal squares.
    const std::vector<std::string> texts = {"e2e5", "e7e5", "e2", "E2E4", "e2x4", "a1a1", "e2e2"};
    const EngineRun run = play(texts);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines = receivedAll(texts, true);
    lines.push_back(received("display-board"));
    lines.push_back(received("quit"));
    EXPECT_EQ(run.log, log(lines));
    EXPECT_EQ(run.out, startDisplay());
}

TEST(E2eMoveInput, TextAfterTheSquaresIsIgnored) {
    // "e2e4 extra" is a move with more text; "e7e5q" a promotion letter on
    // a move that is no promotion.
    const EngineRun run = play({"e2e4 extra", "e7e5q", "g1f3\tgo"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, acceptedLog({"e2e4 extra", "e7e5q", "g1f3\tgo"}));
    EXPECT_EQ(run.out, display({{"rnbqkbnr", "pppp.ppp", "........", "....p...", "....P...", ".....N..", "PPPP.PPP",
                                 "RNBQKB.R"},
                                "Black",
                                0}));
}

// White's pawn on b7 with b8 empty, white to move: the fifth character picks
// the new piece, and anything but n, b and r gives a queen.
struct PromotionCase {
    std::string name, letter;
    char piece;
    int blackBalance;  // two pawns won, the pawn turned into the piece
};

// Names the case in test listings in place of its bytes.
void PrintTo(const PromotionCase& testCase, std::ostream* os) { *os << testCase.name; }

class Promotion : public testing::TestWithParam<PromotionCase> {};

TEST_P(Promotion, LetterPicksThePiece) {
    const std::vector<std::string> moves = {"b2b4", "a7a5", "b4a5",
                                            "h7h6", "a5a6", "h6h5",
                                            "a6b7", "b8c6", "b7b8" + GetParam().letter};
    const EngineRun run = play(moves);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, acceptedLog(moves));
    std::string eighth = "r.bqkbnr";
    eighth[1] = GetParam().piece;
    EXPECT_EQ(run.out,
              display({{eighth, "..ppppp.", "..n.....", ".......p", "........", "........", "P.PPPPPP", "RNBQKBNR"},
                       "Black",
                       GetParam().blackBalance}));
}

INSTANTIATE_TEST_SUITE_P(E2eMoveInput, Promotion,
                         testing::Values(PromotionCase{"NoLetter", "", 'Q', -1000},
                                         PromotionCase{"Queen", "q", 'Q', -1000},
                                         PromotionCase{"Knight", "n", 'N', -425},
                                         PromotionCase{"Bishop", "b", 'B', -450},
                                         PromotionCase{"Rook", "r", 'R', -600},
                                         PromotionCase{"CapitalKnight", "N", 'Q', -1000},
                                         PromotionCase{"OtherLetter", "k", 'Q', -1000}),
                         [](const testing::TestParamInfo<PromotionCase>& testInfo) { return testInfo.param.name; });

TEST(E2eMoveInput, CastlingIsTheKingsMove) {
    const std::vector<std::string> moves = {"e2e4", "d7d6", "g1f3", "c8g4", "f1c4",
                                            "b8c6", "e1g1", "d8d7", "a2a3", "e8c8"};
    const EngineRun run = play(moves);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, acceptedLog(moves));
    EXPECT_EQ(run.out, display({{"..kr.bnr", "pppqpppp", "..np....", "........", "..B.P.b.", "P....N..", ".PPP.PPP",
                                 "RNBQ.RK."},
                                "White",
                                0,
                                "--",
                                "",
                                ""}));
}

TEST(E2eMoveInput, PinnedPieceIsRefusedWithTheKingLine) {
    // The bishop on b4 pins the pawn on c3 to the king on e1.
    const std::vector<std::string> moves = {"e2e4", "e7e5", "d2d4", "f8b4", "c2c3", "a7a6"};
    std::vector<std::string> all = moves;
    all.push_back("c3c4");
    const EngineRun run = play(all);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> lines = receivedAll(moves);
    lines.insert(lines.end(), {received("c3c4"), "** White king on e1 is being checked.", refused("c3c4"),
                               received("display-board"), received("quit")});
    EXPECT_EQ(run.log, log(lines));
    EXPECT_EQ(run.out, display({{"rnbqk.nr", ".ppp.ppp", "p.......", "....p...", ".b.PP...", "..P.....", "PP...PPP",
                                 "RNBQKBNR"},
                                "White",
                                0}));
}

TEST(E2eMoveInput, KingSteppingIntoAnAttackNamesItsNewSquare) {
    // White's king into the bishop on g4, black's into the bishop on g5.
    const EngineRun run = play({"e2e4", "d7d5", "a2a3", "c8g4", "e1e2", "d2d4", "e7e5", "c1g5", "e8e7"});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log,
              log({received("e2e4"), received("d7d5"), received("a2a3"), received("c8g4"), received("e1e2"),
                   "** White king on e2 is being checked.", refused("e1e2"), received("d2d4"), received("e7e5"),
                   received("c1g5"), received("e8e7"), "** Black king on e7 is being checked.", refused("e8e7"),
                   received("display-board"), received("quit")}));
    EXPECT_EQ(run.out, display({{"rn.qkbnr", "ppp..ppp", "........", "...pp.B.", "...PP.b.", "P.......", ".PP..PPP",
                                 "RN.QKBNR"},
                                "Black",
                                0}));
}

// A game of both sides entered in force mode, shown after chosen moves.
TEST(E2eMoveInput, ForceModeGameShownByDisplayBoard) {
    const std::vector<std::string> commands = {"force",         "e2e4",          "display-board",
                                               "d7d5",          "display-board", "a2a3",
                                               "d5e4",          "display-board",  // black has won a pawn
                                               "e1e2",          "a7a6",          "e2e1",
                                               "display-board",  // white's king went and came back
                                               "h7h6",          "b1c3",          "h6h5",
                                               "c3d5",          "g7g6",          "d5b6",
                                               "g8f6",          "b6a8",  // the knight takes on a8
                                               "display-board", "quit"};
    const EngineRun run = runEngine(input(commands), "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log(receivedAll(commands)));
    const std::string expected =
        display({{"rnbqkbnr", "pppppppp", "........", "........", "....P...", "........", "PPPP.PPP", "RNBQKBNR"},
                 "Black",
                 0,
                 "e3"}) +
        display({{"rnbqkbnr", "ppp.pppp", "........", "...p....", "....P...", "........", "PPPP.PPP", "RNBQKBNR"},
                 "White",
                 0,
                 "d6"}) +
        display({{"rnbqkbnr", "ppp.pppp", "........", "........", "....p...", "P.......", ".PPP.PPP", "RNBQKBNR"},
                 "White",
                 -100}) +
        display({{"rnbqkbnr", ".pp.pppp", "p.......", "........", "....p...", "P.......", ".PPP.PPP", "RNBQKBNR"},
                 "Black",
                 100,
                 "--",
                 "0-0 0-0-0",
                 ""}) +
        display({{"Nnbqkb.r", ".pp.pp..", "p....np.", ".......p", "....p...", "P.......", ".PPP.PPP", "R.BQKBNR"},
                 "Black",
                 -400,
                 "--",
                 "0-0 ",
                 ""});
    EXPECT_EQ(run.out, expected);
}
