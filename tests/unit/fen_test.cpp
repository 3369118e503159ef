// Reading FEN texts: the refusals, which leave the engine as it was, and
// the readings of a position reached by moves the engine has not seen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/fen.h"
#include "board/game.h"
#include "board/makemove.h"
#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "protocol/moveinput.h"
#include "search/alphabeta.h"
#include "search/decision.h"
#include "search/ordering.h"
#include "support/board_check.h"

namespace {

template <typename T>
void addBytes(std::string& bytes, const T& object) {
    bytes.append(reinterpret_cast<const char*>(&object), sizeof object);
}

// Every global of the engine, byte for byte.
std::string everyGlobal() {
    std::string bytes;
    addBytes(bytes, BOARD);
    addBytes(bytes, WKING);
    addBytes(bytes, BKING);
    addBytes(bytes, SIDETOMOVE);
    addBytes(bytes, DEPTH);
    addBytes(bytes, EPFIELD);
    addBytes(bytes, MATERIALBALANCE);
    addBytes(bytes, MATERIALTOTAL);
    addBytes(bytes, TOFIELD);
    addBytes(bytes, MOBILITY);
    addBytes(bytes, MOVECONTROL);
    addBytes(bytes, CASTLING);
    addBytes(bytes, MOVESTACK);
    addBytes(bytes, INDEX);
    addBytes(bytes, STACKLIMIT);
    addBytes(bytes, MVAR);
    addBytes(bytes, KILLERTAB);
    addBytes(bytes, PIECEBITS);
    addBytes(bytes, SIDEBITS);
    addBytes(bytes, PAWNCONTROLLED);
    addBytes(bytes, PAWNS);
    addBytes(bytes, ROOKS);
    addBytes(bytes, NODES);
    addBytes(bytes, INCHECK);
    addBytes(bytes, MAXEXTENSION);
    return bytes;
}

// The same game played from a wiped start each time, so that every table
// holds the same leftovers of it: a castled king, moved pieces, a search.
void playSomeGame() {
    FRESHGAME();
    NODES = 0;
    ASSERT_TRUE(PLAYMOVES("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1"));
    DECIDEMOVE();
}

}  // namespace

// The start position's FEN is exactly a reset: every global alike, from
// the same leftovers of a game before.
TEST(Fen, StartPositionFenIsTheResetToTheLastByte) {
    playSomeGame();
    INITIALIZE();
    const std::string reset = everyGlobal();
    playSomeGame();
    ASSERT_TRUE(SETGAMEPOSITION(STARTFEN));
    EXPECT_TRUE(everyGlobal() == reset);
    playSomeGame();
    ASSERT_TRUE(SETPOSITION(STARTFEN));
    EXPECT_TRUE(everyGlobal() == reset);
}

// A refused text changes nothing at all.
TEST(Fen, RefusalsNameTheFaultAndChangeNothing) {
    struct Case {
        const char* fen;
        const char* fault;  // part of FENFAULT's text
        bool formFault;     // SETPOSITION refuses it too
    };
    const Case cases[] = {
        {"", "at least the placement", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "at least the placement", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "at most six", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1", "fewer than 8 ranks", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 ranks", true},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "names no piece", true},
        {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7 of the placement holds more", true},
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7 of the placement does not", true},
        {"rnbqkbnr/pppppppp/44/8/8/8/PPPPPPPP/RNBQKBNX w KQkq - 0 1", "names no piece", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR W KQkq - 0 1", "neither w nor b", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkx - 0 1", "other than K, Q, k, q", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KK - 0 1", "twice", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "names no square", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1", "halfmove clock", true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 one", "move number", true},
        {"8/8/8/8/8/8/8/K6K w - - 0 1", "white has 2 kings", true},
        {"k7/8/8/8/8/8/8/8 w - - 0 1", "white has 0 kings", true},
        {"8/8/8/8/8/8/8/K7 b - - 0 1", "black has 0 kings", true},
        // The rules of play, which only FENFAULT and SETGAMEPOSITION hold to.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "castling and en-passant", false},
        {"7k/8/8/8/8/8/8/K4p2 w - - 0 1", "first or last rank", false},
        {"P6k/8/8/8/8/8/8/K7 w - - 0 1", "first or last rank", false},
        {"7k/8/8/8/8/8/6N1/K7 b - - 0 1", "", false},
        {"7k/8/8/8/8/8/8/K6R w - - 0 1", "the side not to move (black) is in check", false},
        {"7k/6P1/8/8/8/8/8/K7 w - - 0 1", "(black) is in check", false},
        {"k7/8/8/8/8/8/1p6/K7 b - - 0 1", "(white) is in check", false},
        {"k7/8/8/8/8/8/8/KN1q4 b - - 0 1", "", false},
        {"k7/8/8/8/8/8/8/K2q4 b - - 0 1", "(white) is in check", false},
        {"k7/8/8/8/3b4/8/8/K7 b - - 0 1", "(white) is in check", false},
        {"k7/8/2b5/8/8/8/8/K7 b - - 0 1", "", false},
        {"k7/8/8/8/8/1n6/8/K7 b - - 0 1", "(white) is in check", false},
        {"k7/8/8/8/8/8/1n6/K7 b - - 0 1", "", false},
        {"k7/8/8/8/8/8/1K6/8 w - - 0 1", "", false},
        {"8/8/8/8/8/8/1k6/K7 b - - 0 1", "(white) is in check", false},
        {"qqqqkqqq/qqqqqqqq/q7/8/8/8/8/K7 w - - 0 1", "black has more than 16 pieces", false},
        {"qqqqkqqq/qqqqqqqq/8/8/8/8/8/K7 w - - 0 1", "", false},
        {"4k3/8/8/8/8/PPPPPPPP/P7/4K3 w - - 0 1", "white has more than 8 pawns", false},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right K", false},
        {"4k3/8/8/8/8/8/8/R3K3 w K - 0 1", "castling right K", false},
        {"r3k3/8/8/8/8/8/8/4K3 w q - 0 1", "", false},
        {"r2k4/8/8/8/8/8/8/4K3 w q - 0 1", "castling right q", false},
        {"4k3/8/8/4P3/8/8/8/4K3 w - e6 0 1", "en-passant square", false},
        {"4k3/8/8/4p3/8/8/8/4K3 w - e6 0 1", "", false},
        {"4k3/8/8/4p3/8/8/8/4K3 b - e6 0 1", "en-passant square", false},
        {"4k3/8/8/4p3/8/8/8/4K3 w - e3 0 1", "en-passant square", false},
        {"4k3/4p3/8/4p3/8/8/8/4K3 w - e6 0 1", "en-passant square", false},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", "", false},
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3", "", false},
    };
    for (const Case& c : cases) {
        const std::string fault = FENFAULT(c.fen);
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(fault, "") << c.fen;
            continue;
        }
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.fen << ": " << fault;
        playSomeGame();
        const std::string before = everyGlobal();
        EXPECT_FALSE(SETGAMEPOSITION(c.fen)) << c.fen;
        EXPECT_TRUE(everyGlobal() == before) << c.fen;
        if (c.formFault) {
            EXPECT_FALSE(SETPOSITION(c.fen)) << c.fen;
            EXPECT_TRUE(everyGlobal() == before) << c.fen;
        }
    }
}

// What a position from a FEN tells of the moves before it, in the counts
// that castling and the assessment read.
TEST(Fen, ReadingsOfAPositionReachedByUnseenMoves) {
    struct Case {
        const char* fen;
        // Move counts of e1 a1 h1 b1 c1 f1 g1, then the same on rank 8.
        int white[7], black[7];
        int castledWhite, castledBlack;
        int ep;
    };
    const Case cases[] = {
        {STARTFEN, {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0},
        // The Italian game, white castled: rights gone, king on g1.
        {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 b kq - 0 5",
         {1, 1, 1, 0, 0, 1, 1},
         {0, 0, 0, 1, 0, 1, 1},
         1,
         0,
         0},
        // Kings and rooks at home, no rights: only the rooks count as moved.
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, 0, 0, 0},
        // One right left: the other rook counts as moved.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qk - 0 1", {0, 0, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1, 1}, 0, 0, 0},
        // Kings away from home, queen's-side corner and centre.
        {"8/8/8/3k4/8/8/8/1K6 w - - 0 1", {1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, 1, 0, 0},
        {"2kr4/8/8/8/8/8/8/4K3 b - - 0 1", {0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, 0, 1, 0},
        // A knight on a bishop's square is not the bishop at home.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNNQKBNR w KQkq - 0 1",
         {0, 0, 0, 0, 1, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         0,
         0,
         0},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
         {0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0, 0},
         0,
         0,
         E3},
    };
    const int homeSquares[7] = {E1, A1, H1, B1, C1, F1, G1};
    for (const Case& c : cases) {
        playSomeGame();
        ASSERT_TRUE(SETGAMEPOSITION(c.fen)) << c.fen;
        for (int i = 0; i < 7; i++) {
            EXPECT_EQ(MOVECONTROL(homeSquares[i]), c.white[i]) << c.fen << " square " << homeSquares[i];
            EXPECT_EQ(MOVECONTROL(homeSquares[i] + A8 - A1), c.black[i]) << c.fen << " square " << homeSquares[i] + 70;
        }
        EXPECT_EQ(CASTLING(2), c.castledWhite) << c.fen;
        EXPECT_EQ(CASTLING(0), c.castledBlack) << c.fen;
        EXPECT_EQ(EPFIELD(0), c.ep) << c.fen;
        EXPECT_EQ(PIECESETPROBLEMS(), "") << c.fen;
    }
}

// The readings agree with the moves where the moves are known: the Italian
// game played from the start leaves what its FEN gives, and the same value.
// (Castling itself leaves the rook's square uncounted; the FEN counts it,
// its right being gone, which nothing reads once the king has moved.)
TEST(Fen, ReadingsMatchTheGameThatReachesThePosition) {
    FRESHGAME();
    ASSERT_TRUE(PLAYMOVES("e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 d2d3 f8c5 e1g1"));
    INITGAMETREE();
    const auto played = MOVECONTROL;
    const auto castled = CASTLING;
    const int value = ASSESSPOSITION(-NOBOUND, NOBOUND, SIDETOMOVE);
    FRESHGAME();
    ASSERT_TRUE(SETGAMEPOSITION("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1 b kq - 0 5"));
    for (int square : {E1, B1, C1, F1, G1, E8, A8, H8, B8, C8, F8, G8})
        EXPECT_EQ(MOVECONTROL(square) > 0, played(square) > 0) << square;
    EXPECT_EQ(CASTLING(0), castled(0));
    EXPECT_EQ(CASTLING(2), castled(2));
    EXPECT_EQ(ASSESSPOSITION(-NOBOUND, NOBOUND, SIDETOMOVE), value);
}
