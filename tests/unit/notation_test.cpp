/*
 * Checks the conversion between board numbers and square texts in both directions, including the
 * answers for input that is no playing square.
 */
#include <gtest/gtest.h>

#include "board/game.h"
#include "board/state.h"
#include "protocol/notation.h"

TEST(Notation, RoundTripOverAllPlayingSquares) {
    INITIALIZE();
    for (int rank = 1; rank <= 8; rank++) {
        for (int file = 1; file <= 8; file++) {
            // Ranks lie ten apart, so e4 is 10 * (4 + 1) + 5 = 55.
            const auto square = static_cast<std::int16_t>(10 * (rank + 1) + file);
            const std::string text = FIELDNOTATION(square);
            const std::string expected = {static_cast<char>('a' + file - 1), static_cast<char>('0' + rank)};
            EXPECT_EQ(text, expected);
            EXPECT_EQ(FIELDNUMBER(text), square);
        }
    }
}

TEST(Notation, KnownSquares) {
    INITIALIZE();
    const std::pair<int, const char*> cases[] = {{21, "a1"}, {28, "h1"}, {55, "e4"}, {91, "a8"}, {98, "h8"},
                                                 {0, "--"},  {20, "--"}, {30, "--"}, {99, "--"}, {119, "--"}};
    for (const auto& [square, text] : cases)
        EXPECT_EQ(FIELDNOTATION(static_cast<std::int16_t>(square)), text) << square;
}

TEST(Notation, RefusedTexts) {
    // In ASCII the backtick comes just before a and the colon just after 9.
    for (const char* text : {"E4", "i1", "e9", "e0", "e", "", "`1", "a:"}) EXPECT_EQ(FIELDNUMBER(text), 0) << text;
    // Only the first two characters count, so a move text gives its from-square, e2.
    EXPECT_EQ(FIELDNUMBER("e2e4"), 35);
}
