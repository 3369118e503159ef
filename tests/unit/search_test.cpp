// ALPHABETA, NEXTBESTMOVE and COPYMAINVARIANT: move selection, the main
// line, the values of king captures, mates, stalemates and nodes without
// moves, stand-pat, the extensions and their ceiling, the killer update.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "board/game.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "search/alphabeta.h"
#include "search/movepick.h"
#include "search/ordering.h"
#include "support/position.h"

namespace {

constexpr std::int16_t full = 32000;

// A position set up from nothing: no main line, no killers, no mobility
// sums left by an earlier test.
void setUp(const char* fen) {
    ASSERT_TRUE(SETPOSITION(fen));
    CLEARSEARCHMEMORY();
}

int moveCount(std::int16_t allMoves) {
    const std::int16_t mobility = MOBILITY(DEPTH);
    GENERATEMOVES(allMoves);
    MOBILITY(DEPTH) = mobility;  // the node's own assessment reads it
    return STACKLIMIT(DEPTH + 1) - STACKLIMIT(DEPTH);
}

constexpr std::int16_t untouched = 7777;

}  // namespace

TEST(NextBestMove, HighestScoreFirstLowestSlotAmongEquals) {
    INITIALIZE();
    DEPTH = 2;
    STACKLIMIT(2) = 10;
    STACKLIMIT(3) = 14;
    const std::int16_t scores[] = {40, 90, 90, -32000};
    for (int i = 0; i < 4; i++) MOVESTACK(10 + i).VALUE = scores[i];
    // Slots of the neighbouring plies are not this ply's moves.
    MOVESTACK(9).VALUE = 500;
    MOVESTACK(14).VALUE = 500;
    STARTHANDOUT();
    EXPECT_EQ(NEXTBESTMOVE(), 11);
    EXPECT_EQ(NEXTBESTMOVE(), 12);
    EXPECT_EQ(NEXTBESTMOVE(), 10);
    EXPECT_EQ(NEXTBESTMOVE(), -1);
    EXPECT_EQ(NEXTBESTMOVE(), -1);
    for (int i = 0; i < 4; i++) EXPECT_EQ(MOVESTACK(10 + i).VALUE, -32000) << i;
    EXPECT_EQ(MOVESTACK(9).VALUE, 500);
    EXPECT_EQ(MOVESTACK(14).VALUE, 500);
}

TEST(CopyMainVariant, HeadThenTheChildsLineUpToItsEndMarker) {
    INITIALIZE();
    DEPTH = 3;
    MOVESTACK(40).FROMFIELD = 35;
    MOVESTACK(40).TOFIELD = 55;
    MVAR(4)(4) = {85, 65};
    MVAR(4)(5) = {22, 43};
    MVAR(4)(6) = {0, 17};   // the end marker, copied with both squares
    MVAR(4)(7) = {31, 41};  // behind the marker: not part of the line
    MVAR(3)(7) = {99, 99};
    MVAR(3)(2) = {98, 98};  // left of the row's own column
    COPYMAINVARIANT(40);
    EXPECT_EQ(MVAR(3)(3).FROMFIELD, 35);
    EXPECT_EQ(MVAR(3)(3).TOFIELD, 55);
    EXPECT_EQ(MVAR(3)(4).FROMFIELD, 85);
    EXPECT_EQ(MVAR(3)(4).TOFIELD, 65);
    EXPECT_EQ(MVAR(3)(5).FROMFIELD, 22);
    EXPECT_EQ(MVAR(3)(5).TOFIELD, 43);
    EXPECT_EQ(MVAR(3)(6).FROMFIELD, 0);
    EXPECT_EQ(MVAR(3)(6).TOFIELD, 17);
    EXPECT_EQ(MVAR(3)(7).FROMFIELD, 99);
    EXPECT_EQ(MVAR(3)(2).FROMFIELD, 98);
}

// The previous move left the king en prise: 32000 - DEPTH, decided before
// any move is generated.
TEST(AlphaBeta, KingCaptureNode) {
    setUp("4k3/4b3/8/8/8/8/4R3/4K3 b - - 0 1");
    ASSERT_TRUE(DESCEND("e7d6"));  // the bishop was pinned
    ASSERT_EQ(DEPTH, 1);
    MAXEXTENSION = 7;
    STACKLIMIT(2) = untouched;
    const std::uint64_t before = NODES;
    EXPECT_EQ(ALPHABETA(-full, full, 3), 31999);
    EXPECT_EQ(NODES - before, 1u);
    EXPECT_EQ(STACKLIMIT(2), untouched);
}

// Every move lets the king be captured: mated in check, stalemated out of it.
TEST(AlphaBeta, MateAndStalemateAtPlyTwo) {
    struct {
        const char* name;
        const char* fen;
        const char* line;
        int expected;
    } const cases[] = {
        {"back-rank mate", "r6k/8/8/8/8/8/2P2PPP/6K1 w - - 0 1", "c2c3 a8a1", 2 - 31999},
        {"stalemate", "2k5/8/8/p4q2/8/P7/8/7K w - - 0 1", "a3a4 f5f2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.fen);
        ASSERT_TRUE(DESCEND(c.line));
        ASSERT_EQ(DEPTH, 2);
        MAXEXTENSION = 7;
        EXPECT_EQ(ALPHABETA(-full, full, 1), c.expected);
        EXPECT_EQ(DEPTH, 2);
    }
}

// White has not a single move: the pawns are blocked, the pieces boxed in.
// A full-width node says mate in check and stalemate otherwise; a
// capture-search node stands on its static value.
TEST(AlphaBeta, NodeWithoutAnyMove) {
    struct {
        const char* name;
        const char* fen;
        int distance;
        bool staticValue;
        int expected;
    } const cases[] = {
        {"knight check, full width", "7k/8/8/8/p7/Pn1p4/RP1P4/KRB5 w - - 0 1", 1, false, 0 - 31999},
        {"no check, full width", "7k/8/8/8/p7/Pp1p4/RP1P4/KRB5 w - - 0 1", 1, false, 0},
        {"no check, capture search", "7k/8/8/8/p7/Pp1p4/RP1P4/KRB5 w - - 0 1", 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setUp(c.fen);
        ASSERT_EQ(moveCount(1), 0);
        MAXEXTENSION = 7;
        const int staticValue = ASSESSPOSITION(-full, full, SIDETOMOVE);
        EXPECT_EQ(ALPHABETA(-full, full, static_cast<std::int16_t>(c.distance)),
                  c.staticValue ? staticValue : c.expected);
    }
}

namespace {

enum Shape { Leaf, Captures, AllMoves };
enum Window { Full, StandPat, Near150, Beyond150 };

// Two positions at ply 7, reached by moves. In the first white has just
// lost a queen for a pawn on d5 and its knight can take back there; in the
// second black stands in check from the queen on h5.
constexpr const char* blackFirst = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";
constexpr const char* recaptureLine = "d7d5 e2e4 g8f6 b1c3 f6g8 e4d5 d8d5";
constexpr const char* checkLine = "e2e4 f7f6 g1f3 g8h6 f3g1 h6g8 d1h5";

struct ShapeCase {
    const char* name;
    bool inCheck;  // the check position, else the recapture one
    int distance;
    int maxExtension;
    Window window;
    Shape expected;
};

const ShapeCase shapeCases[] = {
    // The ceiling: DEPTH + DISTANCE = 7 on entry.
    {"recapture not extended at the ceiling", false, 0, 7, Full, Captures},
    {"recapture extended below it", false, 0, 8, Full, AllMoves},
    {"check extended at the ceiling", true, 0, 7, Full, AllMoves},
    {"check not extended above it", true, 0, 6, Full, Captures},
    {"check from -1 makes a capture search", true, -1, 20, Full, Captures},
    // The recapture only with the static value within 150 of the window.
    {"recapture 150 below the window", false, 0, 8, Near150, AllMoves},
    {"recapture 151 below the window", false, 0, 8, Beyond150, Captures},
    // The capture search ends below -5.
    {"distance -6", false, -6, 0, Full, Leaf},
    {"distance -5", false, -5, 0, Full, Captures},
    {"check at -6 makes -5", true, -6, 20, Full, Captures},
    // Stand-pat at the window's upper bound.
    {"stand-pat in the capture search", false, 0, 0, StandPat, Leaf},
    {"stand-pat at distance 1", false, 1, 0, StandPat, Leaf},
    {"no stand-pat in check", true, 1, 0, StandPat, AllMoves},
    {"extended to 2 before the stand-pat", false, 1, 20, StandPat, AllMoves},
};

}  // namespace

// What a node does is seen in the moves it generates: none (it returned at
// once), the captures only, or all moves; the list stays behind on the stack.
TEST(AlphaBeta, ExtensionsStandPatAndLeaves) {
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(c.name);
        if (c.inCheck) {
            setUp(STARTFEN);
            ASSERT_TRUE(DESCEND(checkLine));
        } else {
            setUp(blackFirst);
            ASSERT_TRUE(DESCEND(recaptureLine));
        }
        ASSERT_EQ(DEPTH, 7);
        const int all = moveCount(1);
        const int captures = moveCount(0);
        ASSERT_NE(all, captures);
        const std::int16_t value = ASSESSPOSITION(-full, full, SIDETOMOVE);
        ASSERT_EQ(INCHECK, c.inCheck ? 1 : 0);
        // A window of width 1 starting ABOVE points above the static value.
        const auto window = [value](int above) {
            return std::pair<std::int16_t, std::int16_t>{static_cast<std::int16_t>(value + above),
                                                         static_cast<std::int16_t>(value + above + 1)};
        };
        auto [alpha, beta] = std::pair<std::int16_t, std::int16_t>{-full, full};
        if (c.window == StandPat) std::tie(alpha, beta) = window(-1);
        if (c.window == Near150) std::tie(alpha, beta) = window(150);
        if (c.window == Beyond150) std::tie(alpha, beta) = window(151);

        MAXEXTENSION = static_cast<std::int16_t>(c.maxExtension);
        STACKLIMIT(8) = untouched;
        const std::uint64_t before = NODES;
        const std::int16_t result = ALPHABETA(alpha, beta, static_cast<std::int16_t>(c.distance));
        EXPECT_EQ(DEPTH, 7);
        const int generated = STACKLIMIT(8) - STACKLIMIT(7);
        const Shape shape = STACKLIMIT(8) == untouched ? Leaf : generated == all ? AllMoves : Captures;
        EXPECT_EQ(shape, c.expected);
        if (shape == Captures) {
            EXPECT_EQ(generated, captures);
        }
        if (c.expected == Leaf) {
            EXPECT_EQ(result, value);
            EXPECT_EQ(NODES - before, 1u);
        }
    }
}

// A check extension is one more ply and nothing else: at DEPTH 6 in check,
// DISTANCE 1 extended at the ceiling 7 searches the very tree of DISTANCE 2,
// which lies above the ceiling and is not extended.
TEST(AlphaBeta, CheckExtensionAddsOnePly) {
    struct Search {
        int value;
        std::uint64_t nodes;
    };
    const auto search = [](int distance, int maxExtension) {
        setUp(STARTFEN);
        EXPECT_TRUE(DESCEND("g1h3 g8h6 h3g1 e7e5 f2f3 d8h4"));  // the queen checks from h4
        EXPECT_EQ(DEPTH, 6);
        MAXEXTENSION = static_cast<std::int16_t>(maxExtension);
        const std::uint64_t before = NODES;
        const int value = ALPHABETA(-full, full, static_cast<std::int16_t>(distance));
        return Search{value, NODES - before};
    };
    const Search extended = search(1, 7);
    const Search deeper = search(2, 7);
    const Search plain = search(1, 6);
    EXPECT_EQ(extended.value, deeper.value);
    EXPECT_EQ(extended.nodes, deeper.nodes);
    EXPECT_LT(plain.nodes, extended.nodes);
}

// Every cut-off makes its move KILLER1 and the old KILLER1 KILLER2, even
// when the move already is KILLER1.
TEST(AlphaBeta, KillerUpdateAtACutOff) {
    // exd5 wins the queen: far above the window in the capture search.
    setUp("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    MAXEXTENSION = 7;
    KILLERTAB(0) = {{21, 31}, {22, 32}};
    const std::int16_t alpha = -1000, beta = -600;  // the static value is -697
    EXPECT_GE(ALPHABETA(alpha, beta, 0), beta);
    EXPECT_EQ(KILLERTAB(0).KILLER1.FROMFIELD, 55);
    EXPECT_EQ(KILLERTAB(0).KILLER1.TOFIELD, 64);
    EXPECT_EQ(KILLERTAB(0).KILLER2.FROMFIELD, 21);
    EXPECT_EQ(KILLERTAB(0).KILLER2.TOFIELD, 31);
    EXPECT_GE(ALPHABETA(alpha, beta, 0), beta);
    EXPECT_EQ(KILLERTAB(0).KILLER1.FROMFIELD, 55);
    EXPECT_EQ(KILLERTAB(0).KILLER2.FROMFIELD, 55);
    EXPECT_EQ(KILLERTAB(0).KILLER2.TOFIELD, 64);
}
