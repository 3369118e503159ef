// Every table access is checked against the table's declared range: an index
// outside it ends the program with status 6 and a diagnostic on standard
// error naming the routine that made the access.
#include <gtest/gtest.h>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"
#include "evaluation/preparation.h"
#include "search/alphabeta.h"
#include "search/movepick.h"
#include "search/ordering.h"
#include "support/board_check.h"

namespace {

// One accessor per table, each named so that the diagnostic can be traced
// back to it.
void TOUCHBOARD(int i) { BOARD(i) = BOARD(i); }
void TOUCHMOVECONTROL(int i) { MOVECONTROL(i) = MOVECONTROL(i); }
void TOUCHCASTLING(int i) { CASTLING(i) = CASTLING(i); }
void TOUCHMATERIALBALANCE(int i) { MATERIALBALANCE(i) = MATERIALBALANCE(i); }
void TOUCHSTACKLIMIT(int i) { STACKLIMIT(i) = STACKLIMIT(i); }
void TOUCHMOVESTACK(int i) { MOVESTACK(i).VALUE = MOVESTACK(i).VALUE; }
void TOUCHMVARROW(int i) { MVAR(i)(0) = MVAR(i)(0); }
void TOUCHMVARCOLUMN(int i) { MVAR(0)(i) = MVAR(0)(i); }
void TOUCHKILLERTAB(int i) { KILLERTAB(i) = KILLERTAB(i); }
void TOUCHCENTERTABLE(int i) {
    volatile int v = CENTERTABLE(i);
    (void)v;
}
void TOUCHPIECEMATERIAL(int i) {
    volatile int v = PIECEMATERIAL(i);
    (void)v;
}
void TOUCHOFFSET(int i) {
    volatile int v = OFFSET(i);
    (void)v;
}
void TOUCHPIECEBITS(int i) { PIECEBITS(i) = PIECEBITS(i); }
void TOUCHSIDEBITS(int i) { SIDEBITS(i) = SIDEBITS(i); }
void TOUCHSQUAREBIT(int i) {
    volatile int v = SQUAREBIT(i);
    (void)v;
}
void TOUCHSETOF(int i) {
    volatile SQUARESET v = SETOF(i);
    (void)v;
}
void TOUCHKNIGHTSET(int i) {
    volatile SQUARESET v = KNIGHTSET(i);
    (void)v;
}
void TOUCHRAYSET(int i) {
    volatile SQUARESET v = RAYSET(i)(0);
    (void)v;
}
void TOUCHBETWEEN(int i) {
    volatile SQUARESET v = BETWEEN(0)(i);
    (void)v;
}
void TOUCHPAWNCONTROLLED(int i) { PAWNCONTROLLED(i) = PAWNCONTROLLED(i); }
void TOUCHPAWNS(int i) { PAWNS(i) = PAWNS(i); }
void TOUCHPICKED(int i) { PICKED(i) = PICKED(i); }
void TOUCHPICKORDER(int i) { PICKORDER(i) = PICKORDER(i); }
// A run of entries, here of one, is checked at its ends.
void TOUCHRUN(int i) { MOVESTACK.RUN(i, i)->VALUE = 0; }
void TOUCHRUNTO(int i) { MOVESTACK.RUN(0, i)->VALUE = 0; }

struct TableCase {
    const char* routine;
    int low, high;
    void (*touch)(int);
};

const TableCase kTables[] = {
    {"TOUCHBOARD", 0, 119, TOUCHBOARD},
    {"TOUCHMOVECONTROL", 0, 98, TOUCHMOVECONTROL},
    {"TOUCHCASTLING", 0, 2, TOUCHCASTLING},
    {"TOUCHMATERIALBALANCE", 0, 19, TOUCHMATERIALBALANCE},
    {"TOUCHSTACKLIMIT", 0, 19, TOUCHSTACKLIMIT},
    {"TOUCHMOVESTACK", 0, 8000, TOUCHMOVESTACK},
    {"TOUCHMVARROW", 0, 19, TOUCHMVARROW},
    {"TOUCHMVARCOLUMN", 0, 19, TOUCHMVARCOLUMN},
    {"TOUCHKILLERTAB", 0, 19, TOUCHKILLERTAB},
    {"TOUCHCENTERTABLE", 0, 98, TOUCHCENTERTABLE},
    {"TOUCHPIECEMATERIAL", 0, 6, TOUCHPIECEMATERIAL},
    {"TOUCHOFFSET", 0, 15, TOUCHOFFSET},
    {"TOUCHPIECEBITS", -6, 6, TOUCHPIECEBITS},
    {"TOUCHSIDEBITS", 0, 2, TOUCHSIDEBITS},
    {"TOUCHSQUAREBIT", 0, 119, TOUCHSQUAREBIT},
    {"TOUCHSETOF", 0, 119, TOUCHSETOF},
    {"TOUCHKNIGHTSET", 0, 63, TOUCHKNIGHTSET},
    {"TOUCHRAYSET", 0, 7, TOUCHRAYSET},
    {"TOUCHBETWEEN", 0, 63, TOUCHBETWEEN},
    {"TOUCHPAWNCONTROLLED", 0, 119, TOUCHPAWNCONTROLLED},
    {"TOUCHPAWNS", 0, 9, TOUCHPAWNS},
    {"TOUCHPICKED", 0, 19, TOUCHPICKED},
    {"TOUCHPICKORDER", 0, 8000, TOUCHPICKORDER},
    {"TOUCHRUN", 0, 8000, TOUCHRUN},
};

}  // namespace

// The first and last index of each table are fine; one step beyond either
// end is not.
TEST(RangeCheckDeathTest, EachTableAcceptsExactlyItsDeclaredRange) {
    FRESHGAME();
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.routine);
        c.touch(c.low);
        c.touch(c.high);
        const std::string routine = std::string("[^A-Z]") + c.routine + "[^A-Z]";
        EXPECT_EXIT(c.touch(c.low - 1), ::testing::ExitedWithCode(6), routine);
        EXPECT_EXIT(c.touch(c.high + 1), ::testing::ExitedWithCode(6), routine);
    }
}

// Engine routines given what their callers promise never to give name
// themselves in the diagnostic.
TEST(RangeCheckDeathTest, DiagnosticNamesTheEngineRoutine) {
    FRESHGAME();
    // No ply beyond 19: making a move at ply 19 would open ply 20.
    EXPECT_EXIT(
        {
            GENERATEMOVES(1);
            DEPTH = 19;
            PERFORMMOVE(0);
        },
        ::testing::ExitedWithCode(6), "[^A-Z]PERFORMMOVE[^A-Z]");
    EXPECT_EXIT(TAKEBACKMOVE(-1), ::testing::ExitedWithCode(6), "[^A-Z]TAKEBACKMOVE[^A-Z]");
    // A generation at ply 19 would have to open the list of ply 20.
    EXPECT_EXIT(
        {
            DEPTH = 19;
            STACKLIMIT(19) = 0;
            GENERATEMOVES(1);
        },
        ::testing::ExitedWithCode(6), "[^A-Z]GENERATEMOVES[^A-Z]");
    // Only playing squares may be asked about.
    EXPECT_EXIT(ATTACKINGFIELD(5, 1), ::testing::ExitedWithCode(6), "[^A-Z]ATTACKINGFIELD[^A-Z]");
    EXPECT_EXIT(SAVEMOVE(200, 45), ::testing::ExitedWithCode(6), "[^A-Z]SAVEMOVE[^A-Z]");
    EXPECT_EXIT(SAVECAPTUREMOVE(300, 84), ::testing::ExitedWithCode(6), "[^A-Z]SAVECAPTUREMOVE[^A-Z]");
    EXPECT_EXIT(
        {
            INDEX = -1;
            SAVEENPASSANTMOVE(65, 74, 64);
        },
        ::testing::ExitedWithCode(6), "[^A-Z]SAVEENPASSANTMOVE[^A-Z]");
    // A run's far end is checked too.
    EXPECT_EXIT(TOUCHRUNTO(8001), ::testing::ExitedWithCode(6), "[^A-Z]TOUCHRUNTO[^A-Z]");
    // The hand-out checks the ends of the list it runs over.
    EXPECT_EXIT(
        {
            DEPTH = 3;
            STACKLIMIT(3) = 7990;
            STACKLIMIT(4) = 8100;
            NEXTBESTMOVE();
        },
        ::testing::ExitedWithCode(6), "[^A-Z]NEXTBESTMOVE[^A-Z]");
}

// The diagnostic goes to standard error alone; standard output stays clean
// for the protocol.
TEST(RangeCheck, DiagnosticOnStandardErrorOnly) {
    FRESHGAME();
    const CHILDRESULT result = RUNINCHILD([] { TOUCHBOARD(120); });
    EXPECT_EQ(result.STATUS, 6);
    EXPECT_EQ(result.OUT, "");
    EXPECT_NE(result.ERR.find("TOUCHBOARD"), std::string::npos) << result.ERR;
    FRESHGAME();
}
