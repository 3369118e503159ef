// Move generation (its order is the tie-break of the move ordering) and the
// attack test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "support/board_check.h"
#include "support/position.h"

namespace {

using Texts = std::vector<std::string>;

// The board, the move stack, INDEX and DEPTH are shared by the whole program, so the game is reset
// on both sides of each test. A test that calls no SETPOSITION relies on this reset for the start
// position at DEPTH 0.
class MoveGen : public ::testing::Test {
protected:
    void SetUp() override { FRESHGAME(); }
    void TearDown() override { FRESHGAME(); }
};

// The texts of the moves of one from-square, in list order.
Texts MOVESFROM(const std::string& from) {
    Texts texts;
    // LISTTEXTS covers the list of the current DEPTH. Comparing just two characters keeps the
    // promotion letter in the result, and a square without moves gives an empty vector.
    for (const std::string& t : LISTTEXTS())
        if (t.compare(0, 2, from) == 0) texts.push_back(t);
    return texts;
}

// The castling records of the list, which must stand at its end.
Texts CASTLINGMOVES() {
    Texts texts;
    bool seen = false;
    // The list of a ply runs from its own limit up to, but not including, the next one. With
    // limits 20 and 40 at DEPTH 1 this visits slots 20 to 39; equal limits mean an empty list.
    for (int slot = STACKLIMIT(DEPTH); slot <= STACKLIMIT(DEPTH + 1) - 1; slot++) {
        const MOVETYPE& m = MOVESTACK(slot);
        if (m.CASTLINGNR != 0) {
            seen = true;
            texts.push_back(MOVETEXT(slot) + (m.CASTLINGNR == 1 ? " short" : " long"));
        } else {
            // EXPECT and not ASSERT, because the fatal macros return without a value and do not
            // compile in a function that returns Texts.
            EXPECT_FALSE(seen) << MOVETEXT(slot) << " follows a castling move";
        }
    }
    return texts;
}

}  // namespace

TEST_F(MoveGen, StartPositionGivesTwentyMovesInOrder) {
    // A junk count, to prove that generating resets the mobility of this ply. It must end at 0,
    // since no rook or bishop has a quiet move here.
    MOBILITY(0) = 99;
    GENERATEMOVES(1);
    // Squares are scanned upwards from a1, so the knights on b1 and g1 come before the pawns of
    // the second rank. Comparing whole vectors checks the order as well as the contents.
    EXPECT_EQ(LISTTEXTS(), (Texts{"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                                  "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"}));
    EXPECT_EQ(STACKLIMIT(1), 20);
    EXPECT_EQ(INDEX, 20);
    EXPECT_EQ(MOBILITY(0), 0);
    for (int slot = 0; slot < 20; slot++) {
        const MOVETYPE& m = MOVESTACK(slot);
        SCOPED_TRACE(MOVETEXT(slot));
        // A double step carries the square it skips.
        const bool twoSteps = m.TOFIELD - m.FROMFIELD == 20;
        // For e2e4 the squares are 35 and 55, a difference of 20, so EPFIELD is 45, which is e3. A
        // single step or a knight move leaves it 0.
        EXPECT_EQ(m.EPFIELD, twoSteps ? m.FROMFIELD + 10 : 0);
        EXPECT_EQ(m.CAPTUREDPIECE, 0);
        EXPECT_EQ(m.PROMOTEDPIECE, 0);
        EXPECT_EQ(m.CASTLINGNR, 0);
        EXPECT_EQ(m.VALUE, 0);
    }
}

TEST_F(MoveGen, OnlyCapturesFindNothingAtTheStart) {
    // A negative argument has to act like 0, so the parameter cannot be tested as a plain true or
    // false.
    for (std::int16_t allMoves : {0, -3}) {
        // A stale INDEX must not matter: generation starts again at STACKLIMIT(0), and with
        // nothing to push INDEX stays there.
        INDEX = 77;
        GENERATEMOVES(allMoves);
        EXPECT_EQ(STACKLIMIT(1), STACKLIMIT(0)) << allMoves;
        EXPECT_EQ(INDEX, 0) << allMoves;
    }
}

// The reply list at ply 1 stands right above the root list, which stays intact.
TEST_F(MoveGen, BlackRepliesToE4AboveTheRootList) {
    GENERATEMOVES(1);
    const Texts root = LISTTEXTS();
    const int e2e4 = FINDSLOT("e2e4");
    // FINDSLOT gives -1 for a move that is not in the list, and that must not reach PERFORMMOVE as
    // a slot number.
    ASSERT_GE(e2e4, 0);
    // Performing the move raises DEPTH to 1, so the next call writes from slot 20 upwards and not
    // over the root list.
    PERFORMMOVE(static_cast<std::int16_t>(e2e4));
    GENERATEMOVES(1);
    EXPECT_EQ(STACKLIMIT(1), 20);
    EXPECT_EQ(STACKLIMIT(2), 40);
    // The scan runs upwards for black too, so here the pawns on the seventh rank precede the
    // knights on the eighth, the reverse of white's order.
    EXPECT_EQ(LISTTEXTS(), (Texts{"a7a6", "a7a5", "b7b6", "b7b5", "c7c6", "c7c5", "d7d6", "d7d5", "e7e6", "e7e5",
                                  "f7f6", "f7f5", "g7g6", "g7g5", "h7h6", "h7h5", "b8c6", "b8a6", "g8h6", "g8f6"}));
    // The replies start at slot 20 and d7d5 is the eighth of them, hence slot 27.
    EXPECT_EQ(MOVESTACK(27).EPFIELD, 74);  // d7d5 skips d6
    // Only the ply index goes back; the move on the board is not undone. That is enough to make
    // LISTTEXTS read the root records again.
    DEPTH = 0;
    EXPECT_EQ(LISTTEXTS(), root);
}

// Promotions come as queen, knight, bishop, rook, also when only captures
// are asked for; a white pawn steps before it takes towards h, then towards a.
TEST_F(MoveGen, PromotionsAreGeneratedWithoutQuietMoves) {
    ASSERT_TRUE(SETPOSITION("7r/6P1/8/8/8/8/8/K6k w - - 0 1"));
    GENERATEMOVES(0);
    EXPECT_EQ(LISTTEXTS(), (Texts{"g7g8q", "g7g8n", "g7g8b", "g7g8r", "g7h8q", "g7h8n", "g7h8b", "g7h8r"}));
    // Slots 0 to 3 step to the empty g8, slots 4 to 7 take on h8. The captured piece is stored
    // without its colour sign, so a black rook is ROOK and not -ROOK.
    for (int slot = 0; slot < 8; slot++) EXPECT_EQ(MOVESTACK(slot).CAPTUREDPIECE, slot < 4 ? 0 : ROOK) << slot;

    GENERATEMOVES(1);
    // DEPTH has not changed, so this list replaces the previous one. The quiet king moves now
    // appear, and they come first because a1 is scanned before g7.
    EXPECT_EQ(LISTTEXTS(),
              (Texts{"a1b2", "a1a2", "a1b1", "g7g8q", "g7g8n", "g7g8b", "g7g8r", "g7h8q", "g7h8n", "g7h8b", "g7h8r"}));
}

// A black pawn takes towards the a-file first, then towards the h-file.
TEST_F(MoveGen, BlackPromotionsInOrder) {
    // Three targets with four pieces each give twelve records: the step to b1, the rook on a1,
    // then the knight on c1.
    ASSERT_TRUE(SETPOSITION("k7/8/8/8/8/8/1p6/R1N4K b - - 0 1"));
    GENERATEMOVES(0);
    EXPECT_EQ(LISTTEXTS(), (Texts{"b2b1q", "b2b1n", "b2b1b", "b2b1r", "b2a1q", "b2a1n", "b2a1b", "b2a1r", "b2c1q",
                                  "b2c1n", "b2c1b", "b2c1r"}));
}

TEST_F(MoveGen, PawnMovesInOrderAndBlocked) {
    struct Case {
        const char* fen;
        const char* from;
        // The moves expected from the one square, in list order; an empty list means that the pawn
        // cannot move at all.
        Texts moves;
    } const cases[] = {
        {"4k3/4p3/3N1N2/8/8/3n1n2/4P3/4K3 w - - 0 1", "e2", {"e2e3", "e2e4", "e2f3", "e2d3"}},
        {"4k3/4p3/3N1N2/8/8/3n1n2/4P3/4K3 b - - 0 1", "e7", {"e7e6", "e7e5", "e7d6", "e7f6"}},
        // Blocked at once: no step at all; blocked on the second square: one step.
        {"4k3/8/8/8/3B4/4n3/3PP3/4K3 w - - 0 1", "e2", {}},
        {"4k3/8/8/8/3B4/4n3/3PP3/4K3 w - - 0 1", "d2", {"d2d3", "d2e3"}},
        {"4k3/3p4/3N4/8/8/8/8/4K3 b - - 0 1", "d7", {}},
        {"4k3/3p4/8/3N4/8/8/8/4K3 b - - 0 1", "d7", {"d7d6"}},
        // A pawn beyond its start rank has no double step.
        {"4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", "e3", {"e3e4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ASSERT_TRUE(SETPOSITION(c.fen));
        GENERATEMOVES(1);
        // Filtering by from-square keeps the moves of the kings and the other pieces out of the
        // comparison.
        EXPECT_EQ(MOVESFROM(c.from), c.moves);
    }
}

// Pieces walk the directions in the order of the offset table; sliders stop
// in front of their own pieces and on an enemy one, and with only captures
// asked for still find a capture at a distance.
TEST_F(MoveGen, PieceMovesFollowTheDirectionOrder) {
    // Seen from d4 (54), queen and king try the offsets -9, -11, +9, +11, -1, +10, +1, -10. The
    // bishop uses the first four and the rook the last four. The knight has its own order: +19,
    // +21, +12, -8, -19, -21, -12, +8. Changing the table's order changes the expected lists.
    struct Case {
        const char* name;
        const char* fen;
        std::int16_t allMoves;
        Texts moves;
    } const cases[] = {
        {"rook",
         "k7/8/8/8/3R4/8/8/7K w - - 0 1",
         1,
         {"d4c4", "d4b4", "d4a4", "d4d5", "d4d6", "d4d7", "d4d8", "d4e4", "d4f4", "d4g4", "d4h4", "d4d3", "d4d2",
          "d4d1"}},
        {"bishop",
         "k7/8/8/8/3B4/8/8/7K w - - 0 1",
         1,
         {"d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1", "d4c5", "d4b6", "d4a7", "d4e5", "d4f6", "d4g7", "d4h8"}},
        {"knight",
         "k7/8/8/8/3N4/8/8/7K w - - 0 1",
         1,
         {"d4c6", "d4e6", "d4f5", "d4f3", "d4e2", "d4c2", "d4b3", "d4b5"}},
        {"queen", "k7/8/8/8/3Q4/8/8/7K w - - 0 1", 1, {"d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1", "d4c5",
                                                       "d4b6", "d4a7", "d4e5", "d4f6", "d4g7", "d4h8", "d4c4",
                                                       "d4b4", "d4a4", "d4d5", "d4d6", "d4d7", "d4d8", "d4e4",
                                                       "d4f4", "d4g4", "d4h4", "d4d3", "d4d2", "d4d1"}},
        {"king", "k7/8/8/8/3K4/8/8/8 w - - 0 1", 1, {"d4e3", "d4c3", "d4c5", "d4e5", "d4c4", "d4d5", "d4e4", "d4d3"}},
        {"black knight on the rim", "8/8/8/8/8/8/8/K5kn b - - 0 1", 1, {"h1g3", "h1f2"}},
        {"rook between own and enemy pieces",
         "k7/8/3P4/8/1P1R1n2/8/8/7K w - - 0 1",
         1,
         {"d4c4", "d4d5", "d4e4", "d4f4", "d4d3", "d4d2", "d4d1"}},
        {"rook, captures only", "k2q4/8/8/8/3R4/8/8/7K w - - 0 1", 0, {"d4d8"}},
        {"black queen, captures only", "k7/8/8/8/3q4/8/1N3P2/7K b - - 0 1", 0, {"d4f2", "d4b2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SETPOSITION(c.fen));
        GENERATEMOVES(c.allMoves);
        // The from-square is read off the first expected move, so each case needs at least one.
        const std::string from = c.moves.front().substr(0, 2);
        EXPECT_EQ(MOVESFROM(from), c.moves);
    }
}

// The en-passant captures come after every move of the pieces and pawns
// and before castling: the pawn towards h first for white, towards a for black.
TEST_F(MoveGen, EnPassantCapturesTheirPlaceInTheList) {
    struct Case {
        const char* fen;
        const char* doubleStep;
        // The square of the captured pawn, which is not the target square: after e7e5 the pawn
        // stands on 65 while the capture lands on e6, 75.
        std::int16_t pawnTaken;
        Texts tail;
    } const cases[] = {
        {"4k3/4p3/8/3P1P2/8/8/8/4K2R b K - 0 1", "e7e5", 65, {"f5e6", "d5e6", "e1g1"}},
        {"4k2r/8/8/8/1p1p4/8/2P5/4K3 w k - 0 1", "c2c4", 53, {"b4c3", "d4c3", "e8g8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doubleStep);
        for (std::int16_t allMoves : {1, 0}) {
            ASSERT_TRUE(SETPOSITION(c.fen));
            // The double step is a quiet move, so it has to be generated with 1 even when the
            // replies are then asked for with 0.
            GENERATEMOVES(1);
            const int slot = FINDSLOT(c.doubleStep);
            ASSERT_GE(slot, 0);
            PERFORMMOVE(static_cast<std::int16_t>(slot));
            GENERATEMOVES(allMoves);
            const Texts texts = LISTTEXTS();
            // Guards the step back from the end of the vector below.
            ASSERT_GE(texts.size(), 3u);
            if (allMoves == 0) {
                // No ordinary capture exists in these positions, so the two en-passant moves and
                // castling make up the entire list.
                EXPECT_EQ(texts.size(), 3u);
            }
            EXPECT_EQ(Texts(texts.end() - 3, texts.end()), c.tail);
            for (int i = 0; i < 2; i++) {
                // The last three records are the two en-passant captures and castling, so i = 0
                // and 1 pick the captures. Their EPFIELD holds the captured pawn's square, whereas
                // in a double step it holds the skipped one.
                const MOVETYPE& m = MOVESTACK(STACKLIMIT(DEPTH + 1) - 3 + i);
                EXPECT_EQ(m.CAPTUREDPIECE, 1);
                EXPECT_EQ(m.EPFIELD, c.pawnTaken);
                EXPECT_EQ(m.VALUE, 100);
            }
        }
    }
}

// After any other move the chance is gone.
TEST_F(MoveGen, EnPassantOnlyRightAfterTheDoubleStep) {
    ASSERT_TRUE(SETPOSITION("4k3/4p3/8/3P4/8/8/8/4K3 b - - 0 1"));
    // The two king moves give white the turn again with both pawns still on d5 and e5, so only the
    // age of the double step rules the capture out.
    ASSERT_TRUE(PLAYMOVES("e7e5 e1d1 e8d8"));
    GENERATEMOVES(1);
    EXPECT_EQ(FINDSLOT("d5e6"), -1);
}

// Castling from the move counts, the board and the attack test; the king's
// side first; also with only captures asked for.
TEST_F(MoveGen, CastlingRights) {
    struct Case {
        const char* name;
        const char* fen;
        // Played before generating, to raise the move counts; an empty string plays nothing.
        const char* moves;
        Texts castling;
    } const cases[] = {
        {"both sides", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "", {"e1g1 short", "e1c1 long"}},
        {"both sides, black", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "", {"e8g8 short", "e8c8 long"}},
        {"king in check", "4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", "", {}},
        {"black king in check", "r3k2r/8/8/8/8/8/8/4RK2 b kq - 0 1", "", {}},
        {"f1 attacked", "4k3/8/8/8/2b5/8/8/R3K2R w KQ - 0 1", "", {"e1c1 long"}},
        {"g1 attacked", "4k3/8/8/8/8/7n/8/R3K2R w KQ - 0 1", "", {"e1c1 long"}},
        {"f8 attacked", "r3k2r/8/8/2B5/8/8/8/4K3 b kq - 0 1", "", {"e8c8 long"}},
        {"d1 attacked", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", {"e1g1 short"}},
        {"c1 attacked", "2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", {"e1g1 short"}},
        {"b1 attacked but empty", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "", {"e1g1 short", "e1c1 long"}},
        {"b1 occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "", {"e1g1 short"}},
        {"g1 occupied", "4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", "", {"e1c1 long"}},
        {"no rook on h1", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "", {"e1c1 long"}},
        {"king went away and came back", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2 a8b8 e2e1 b8a8", {}},
        {"black rook went away and came back",
         "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
         "e1e2 a8b8 e2e1 b8a8 e1d1",
         {"e8g8 short"}},
        {"rook went away and came back", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h2 e8d8 h2h1 d8e8", {"e1c1 long"}},
        // Captures on h1 leave their count there, though a rook stands on h1 again.
        {"capture on the rook's home square", "4k3/8/8/8/8/8/6bR/R3K2R b KQ - 0 1", "g2h1 h2h1 e8d8", {"e1c1 long"}},
        {"castling into a capture-only list",
         "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1",
         "",
         {"e1g1 short", "e1c1 long"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FRESHGAME();
        ASSERT_TRUE(SETPOSITION(c.fen));
        ASSERT_TRUE(PLAYMOVES(c.moves));
        // The case name switches the mode: without the words "capture-only" in it, the case would
        // run with all moves and skip the size check.
        const bool capturesOnly = std::string(c.name).find("capture-only") != std::string::npos;
        GENERATEMOVES(capturesOnly ? 0 : 1);
        EXPECT_EQ(CASTLINGMOVES(), c.castling);
        if (capturesOnly) {
            // The pawns on the a- and h-files keep the rooks from taking each other, so only the
            // two castling moves remain.
            EXPECT_EQ(LISTTEXTS().size(), 2u);
        }
    }
}

// Moves that leave the own king attacked stay in the list.
TEST_F(MoveGen, PseudoLegalMovesAreListed) {
    ASSERT_TRUE(SETPOSITION("4kr2/8/8/8/1b6/8/3B4/4K3 w - - 0 1"));
    GENERATEMOVES(1);
    EXPECT_GE(FINDSLOT("d2e3"), 0);  // pinned bishop leaves the pin
    // This one stays between b4 and e1 and is legal, so pinned pieces get no special treatment
    // either way.
    EXPECT_GE(FINDSLOT("d2c3"), 0);
    EXPECT_GE(FINDSLOT("e1f1"), 0);  // into the rook's file
    EXPECT_GE(FINDSLOT("e1f2"), 0);
}

TEST_F(MoveGen, AttackTest) {
    struct Case {
        const char* name;
        const char* fen;
        // The side is the attacker's, 1 for white and -1 for black, and is independent of the side
        // to move, which is white in every case. Square 55 is e4 and 21 is a1.
        std::int16_t square, side, attacked;
    } const cases[] = {
        {"black pawn d5 on e4", "7k/8/8/3p4/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black pawn f5 on e4", "7k/8/8/5p2/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black pawn e5 on e4", "7k/8/8/4p3/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black pawn d3 behind e4", "7k/8/8/8/8/3p4/8/K7 w - - 0 1", 55, -1, 0},
        {"black pawn d5 asked as white", "7k/8/8/3p4/8/8/8/K7 w - - 0 1", 55, 1, 0},
        {"white pawn d3 on e4", "7k/8/8/8/8/3P4/8/K7 w - - 0 1", 55, 1, 1},
        {"white pawn d5 on e4", "7k/8/8/3P4/8/8/8/K7 w - - 0 1", 55, 1, 0},
        {"black pawn c6 on the diagonal", "7k/8/2p5/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black knight f6", "7k/8/5n2/8/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black knight next to it", "7k/8/8/4n3/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"white knight f6 asked as black", "7k/8/5N2/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black king one step", "8/8/8/4k3/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black king two steps", "8/8/4k3/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black rook on the open file", "4r2k/8/8/8/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black rook along the rank", "7k/8/8/8/7r/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black rook behind a white piece", "4r2k/8/4P3/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black rook behind a black piece", "4r2k/8/4n3/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black rook on a diagonal", "7k/1r6/8/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black bishop on a diagonal", "7k/1b6/8/8/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black bishop on the file", "4b2k/8/8/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"black queen on a diagonal", "7k/1q6/8/8/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"black queen on the file", "4q2k/8/8/8/8/8/8/K7 w - - 0 1", 55, -1, 1},
        {"white bishop b1", "7k/8/8/8/8/8/8/KB6 w - - 0 1", 55, 1, 1},
        {"white rook does not attack for black", "4R2k/8/8/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"what stands on the square does not matter", "4r2k/8/8/8/4n3/8/8/K7 w - - 0 1", 55, -1, 1},
        {"nothing at all", "7k/8/8/8/8/8/8/K7 w - - 0 1", 55, -1, 0},
        {"corner square", "7k/8/8/8/8/8/1n6/K7 w - - 0 1", 21, -1, 0},
        {"corner square, knight", "7k/8/8/8/8/1n6/8/K7 w - - 0 1", 21, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SETPOSITION(c.fen));
        // The attack test must be a pure query, so the snapshots before and after it have to be
        // equal.
        const GAMESNAPSHOT before = TAKESNAPSHOT();
        // A slider's path is followed square by square: the bishop on b7 (82) reaches e4 through
        // 73 and 64, both empty. The result is compared as the number 1 or 0.
        EXPECT_EQ(ATTACKINGFIELD(c.square, c.side), c.attacked);
        EXPECT_TRUE(TAKESNAPSHOT() == before);
    }
}
