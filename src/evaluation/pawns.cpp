#include "evaluation/pawns.h"

#include "board/state.h"
#include "evaluation/preparation.h"

// clang-format off

const CHECKEDTABLE<std::int16_t, 0, 88> WPFIELDVALUE = {{
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0,  4,  4,  0,  0,  0,  6,  6,  6,  0,   // rank 2
     0,  6,  6,  8,  8,  8,  4,  6,  6,  0,
     0,  8,  8, 16, 22, 22,  4,  4,  4,  0,
     0, 10, 10, 20, 26, 26, 10, 10, 10,  0,
     0, 12, 12, 22, 28, 28, 14, 14, 14,  0,
     0, 18, 18, 28, 32, 32, 20, 20, 20,       // rank 7
}};

// The white table turned upside down.
const CHECKEDTABLE<std::int16_t, 0, 88> BPFIELDVALUE = {{
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
     0, 18, 18, 28, 32, 32, 20, 20, 20,  0,   // rank 2
     0, 12, 12, 22, 28, 28, 14, 14, 14,  0,
     0, 10, 10, 20, 26, 26, 10, 10, 10,  0,
     0,  8,  8, 16, 22, 22,  4,  4,  4,  0,
     0,  6,  6,  8,  8,  8,  4,  6,  6,  0,
     0,  4,  4,  0,  0,  0,  6,  6,  6,       // rank 7
}};

// clang-format on

namespace {

// The rule for a pawn of side ASIDE, told once in terms of own and enemy.
std::int16_t PAWNASSESSMENT(int ASIDE, int AFIELD, int AROW, int ADEVELOPED, int AADVANCE) {
    const auto OWN = [ASIDE](const BOTHCOLOURTYPES& ACOUNTS) { return ASIDE == 1 ? ACOUNTS.WHITE : ACOUNTS.BLACK; };
    const auto ENEMY = [ASIDE](const BOTHCOLOURTYPES& ACOUNTS) { return ASIDE == 1 ? ACOUNTS.BLACK : ACOUNTS.WHITE; };
    const int A = AADVANCE;
    const int STOP = AFIELD + 10 * ASIDE;
    const int M = MATERIALTOTAL(DEPTH);
    std::int16_t VALUE;

    // 1. By its square while much material is left, else by how far it has come.
    if (M > 2700) {
        VALUE = ASIDE == 1 ? WPFIELDVALUE(AFIELD) : BPFIELDVALUE(AFIELD);
        if (ADEVELOPED < 4 && (AROW <= 2 || AROW >= 6) && A > 4) VALUE = WRAP16(VALUE - 15);
    } else {
        VALUE = WRAP16(4 * A);
    }
    // 2. Isolated, and worse when doubled too.
    if (OWN(PAWNS(AROW - 1)) == 0 && OWN(PAWNS(AROW + 1)) == 0) {
        VALUE = WRAP16(VALUE - 12);
        if (OWN(PAWNS(AROW)) > 1) VALUE = WRAP16(VALUE - 12);
    }
    // 3. Doubled.
    if (OWN(PAWNS(AROW)) > 1) VALUE = WRAP16(VALUE - 15);
    // 4. Supported: defended by an own pawn, or one stands beside it.
    const bool SUPPORTED = OWN(PAWNCONTROLLED(AFIELD)) > 0 || OWN(PAWNCONTROLLED(STOP)) > 0;
    if (SUPPORTED) VALUE = WRAP16(VALUE + A);
    // 5. An enemy pawn on the file: neither backward nor passed.
    if (ENEMY(PAWNS(AROW)) > 0) return VALUE;
    // 6. Backward on a half-open file.
    const bool CONDITION1 = OWN(PAWNCONTROLLED(AFIELD)) == 0;
    const bool CONDITION2 = ENEMY(PAWNCONTROLLED(STOP)) > OWN(PAWNCONTROLLED(STOP));
    if (CONDITION1 && CONDITION2) {
        VALUE = WRAP16(VALUE - 10);
        if (ENEMY(ROOKS(AROW)) > 0) VALUE = WRAP16(VALUE - 8);
        return VALUE;
    }
    // 7. Passed unless an enemy pawn attacks its square or one on its way;
    // a pawn on its seventh rank walks no square.
    for (int SQUARE = AFIELD; ASIDE == 1 ? SQUARE <= 78 : SQUARE >= 41; SQUARE += 10 * ASIDE)
        if (ENEMY(PAWNCONTROLLED(SQUARE)) > 0) return VALUE;
    // 8. Passed: worth far more once the heavy material is gone.
    if (M < 2700) {
        VALUE = WRAP16(VALUE + 16 * A);
        if (OWN(ROOKS(AROW)) > 0) VALUE = WRAP16(VALUE + 2 * A);
        if (ENEMY(ROOKS(AROW)) > 0) VALUE = WRAP16(VALUE - 2 * A);
        if (M == 0) VALUE = WRAP16(VALUE + 8 * A);
        if (SUPPORTED) VALUE = WRAP16(VALUE + 4 * A);
        const bool BLOCKED = ASIDE == 1 ? BOARD(STOP) < 0 : BOARD(STOP) > 0;
        if (BLOCKED && OWN(PAWNCONTROLLED(STOP)) == 0) VALUE = WRAP16(VALUE - 4 * A);
    } else {
        VALUE = WRAP16(VALUE + 8 * A);
        if (SUPPORTED) VALUE = WRAP16(VALUE + 2 * A);
    }
    return VALUE;
}

}  // namespace

std::int16_t WPASSESSMENT(std::int16_t AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED) {
    return PAWNASSESSMENT(1, AFIELD, AROW, ADEVELOPED, ACOLUMN);
}

std::int16_t BPASSESSMENT(std::int16_t AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED) {
    return PAWNASSESSMENT(-1, AFIELD, AROW, ADEVELOPED, 11 - ACOLUMN);
}
