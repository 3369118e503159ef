// The bench suite's moves and node counts: the signature of the search. Any
// change to what the search visits, or in which order, shows here first.
// When a change is meant, run pelvorn-bench and take its numbers, here and
// in the README.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_suite.h"
#include "pelvorn.h"
#include "support/sent_lines.h"

namespace {

struct Expected {
    const char* name;
    const char* move;
    std::uint64_t nodes;
};

const Expected expected[] = {
    {"start", "d2d4", 2792},          {"spanish", "b5c6", 4808},      {"sicilian", "f1e2", 15522},
    {"queens-gambit", "c4c5", 24406}, {"two-knights", "d7d5", 14015}, {"fork-trap", "c4f7", 25388},
    {"recapture", "d1d3", 6619},      {"castled", "e3f4", 28686},     {"open-kings", "a7d4", 10338},
    {"mate-in-one", "h5f7", 5096},    {"mate-in-two", "c4f7", 8265},  {"rooks-passed-pawn", "e7e6", 6591},
    {"rook-ending", "d2d1", 6473},    {"minor-pieces", "f3g4", 4712}, {"pawns", "h2h4", 1164},
    {"queens", "g8g6", 35346},        {"queen-check", "g4g1", 445},
};

constexpr std::uint64_t signature = 200666;

class Bench : public SentLinesTest {
protected:
    // Runs suite entry I and checks it against its expectation, including
    // that the move the bench reports is the one the engine sent.
    static std::uint64_t check(int i) {
        SCOPED_TRACE(BENCHSUITE[i].NAME);
        EXPECT_STREQ(BENCHSUITE[i].NAME, expected[i].name);
        SENT.clear();
        const BENCHRESULTTYPE result = RUNBENCHPOSITION(BENCHSUITE[i]);
        EXPECT_TRUE(result.PLAYED);
        EXPECT_EQ(result.MOVE, expected[i].move);
        EXPECT_EQ(result.NODES, expected[i].nodes);
        EXPECT_EQ(SENT.empty() ? "" : SENT.front(), "move " + result.MOVE);
        return result.NODES;
    }
};

}  // namespace

TEST_F(Bench, Signature) {
    ASSERT_EQ(BENCHSIZE, static_cast<int>(std::size(expected)));
    std::uint64_t total = 0;
    for (int i = 0; i < BENCHSIZE; i++) total += check(i);
    EXPECT_EQ(total, signature);
}

// Each position starts from a clean slate, so the order of the suite does
// not matter: backwards it gives the same numbers.
TEST_F(Bench, PositionsAreIndependent) {
    ASSERT_EQ(BENCHSIZE, static_cast<int>(std::size(expected)));
    for (int i = BENCHSIZE - 1; i >= 0; i--) check(i);
}
