/*
 * Builds the attack and line tables in constant evaluation, so they need no set-up call and never
 * change at run time. Squares are stepped in 10 x 12 numbering, where leaving the board lands on
 * the border, and each square reached is then turned into its bit. Rays are the base for the line
 * sets.
 */
#include "board/geometry.h"

#include <initializer_list>

#include "board/state.h"

namespace {

// The range test alone would accept the border columns: 30 lies between a1 (21) and h8 (98), but
// its file is 0.
constexpr bool ISPLAYING(int ASQUARE) {
    return ASQUARE >= A1 && ASQUARE <= H8 && ASQUARE % RANKSTEP >= 1 && ASQUARE % RANKSTEP <= 8;
}
// Valid for playing squares only. For e4, square 55, it gives 8 * 3 + 5 - 1 = 28, and
// BITSQUARE(28) leads back to 55.
constexpr int BITOF(int ASQUARE) { return 8 * (ASQUARE / 10 - 2) + ASQUARE % 10 - 1; }
constexpr int SQUAREOF(int ABIT) { return BITSQUARE(ABIT); }
constexpr SQUARESET ONE(int ASQUARE) { return SQUARESET{1} << BITOF(ASQUARE); }

// The steps of OFFSET, in its order; OFFSET itself cannot be read at compile time.
constexpr int STEPS[16] = {-9, -11, 9, 11, -1, 10, 1, -10, 19, 21, 12, -8, -19, -21, -12, 8};

using BITTABLE = CHECKEDTABLE<SQUARESET, 0, 63>;

constexpr BITTABLE MAKESTEPSET(int AFIRST, int ALAST) {
    BITTABLE TABLE{};
    for (int B = 0; B <= 63; B++)
        for (int I = AFIRST; I <= ALAST; I++)
            if (ISPLAYING(SQUAREOF(B) + STEPS[I])) TABLE.ENTRY[B] |= ONE(SQUAREOF(B) + STEPS[I]);
    return TABLE;
}

// The squares ASTEP1 and ASTEP2 away from each square, where they are playing squares.
constexpr BITTABLE MAKEPAIRSET(int ASTEP1, int ASTEP2) {
    BITTABLE TABLE{};
    for (int B = 0; B <= 63; B++)
        for (int STEP : {ASTEP1, ASTEP2})
            if (ISPLAYING(SQUAREOF(B) + STEP)) TABLE.ENTRY[B] |= ONE(SQUAREOF(B) + STEP);
    return TABLE;
}

constexpr SQUARESET RAY(int ABIT, int ADIRECTION) {
    SQUARESET SET = 0;
    for (int S = SQUAREOF(ABIT) + STEPS[ADIRECTION]; ISPLAYING(S); S += STEPS[ADIRECTION]) SET |= ONE(S);
    return SET;
}

constexpr CHECKEDTABLE<BITTABLE, 0, 7> MAKERAYSET() {
    CHECKEDTABLE<BITTABLE, 0, 7> TABLE{};
    for (int I = 0; I <= 7; I++)
        for (int B = 0; B <= 63; B++) TABLE.ENTRY[I].ENTRY[B] = RAY(B, I);
    return TABLE;
}

constexpr BITTABLE MAKELINESET(int AFIRST, int ALAST) {
    BITTABLE TABLE{};
    for (int B = 0; B <= 63; B++)
        for (int I = AFIRST; I <= ALAST; I++) TABLE.ENTRY[B] |= RAY(B, I);
    return TABLE;
}

// Pairs on no common ray keep the empty set, just as neighbours do, so a caller must first know
// that the two squares share a line.
constexpr CHECKEDTABLE<BITTABLE, 0, 63> MAKEBETWEEN() {
    CHECKEDTABLE<BITTABLE, 0, 63> TABLE{};
    for (int B = 0; B <= 63; B++)
        for (int I = 0; I <= 7; I++) {
            SQUARESET PASSED = 0;
            for (int S = SQUAREOF(B) + STEPS[I]; ISPLAYING(S); S += STEPS[I]) {
                // Stored before S joins PASSED, which leaves out both ends: from a1 to d1 the
                // entry holds b1 and c1, bits 1 and 2.
                TABLE.ENTRY[B].ENTRY[BITOF(S)] = PASSED;
                PASSED |= ONE(S);
            }
        }
    return TABLE;
}

constexpr CHECKEDTABLE<std::int8_t, 0, 119> MAKESQUAREBIT() {
    CHECKEDTABLE<std::int8_t, 0, 119> TABLE{};
    for (int S = 0; S <= 119; S++) TABLE.ENTRY[S] = static_cast<std::int8_t>(ISPLAYING(S) ? BITOF(S) : -1);
    return TABLE;
}

constexpr CHECKEDTABLE<SQUARESET, 0, 119> MAKESETOF() {
    CHECKEDTABLE<SQUARESET, 0, 119> TABLE{};
    // The test must come before ONE, since BITOF is negative for low border squares and a negative
    // shift is no constant expression.
    for (int S = 0; S <= 119; S++) TABLE.ENTRY[S] = ISPLAYING(S) ? ONE(S) : 0;
    return TABLE;
}

}  // namespace

constexpr CHECKEDTABLE<std::int8_t, 0, 119> SQUAREBIT = MAKESQUAREBIT();
constexpr CHECKEDTABLE<SQUARESET, 0, 119> SETOF = MAKESETOF();
constexpr BITTABLE KNIGHTSET = MAKESTEPSET(8, 15);
constexpr BITTABLE KINGSET = MAKESTEPSET(0, 7);
// A white pawn attacks up the board, from one rank below.
constexpr BITTABLE WHITEPAWNATTACKERS = MAKEPAIRSET(-RANKSTEP + 1, -RANKSTEP - 1);
// A black pawn attacks down the board, so e4 (55) is attacked from d5 (64) and f5 (66).
constexpr BITTABLE BLACKPAWNATTACKERS = MAKEPAIRSET(RANKSTEP + 1, RANKSTEP - 1);
constexpr CHECKEDTABLE<BITTABLE, 0, 7> RAYSET = MAKERAYSET();
constexpr BITTABLE DIAGONALSET = MAKELINESET(0, 3);
constexpr BITTABLE ORTHOGONALSET = MAKELINESET(4, 7);
constexpr CHECKEDTABLE<BITTABLE, 0, 63> BETWEEN = MAKEBETWEEN();
