// The plain assessment: the counts recounted and all 64 squares scanned at
// every call.
#include <cstdlib>
#include <initializer_list>

#include "board/movestack.h"
#include "board/scores.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "evaluation/pawns.h"
#include "support/plain.h"

PLAINCOUNTSTYPE PLAINCOUNTS() {
    PLAINCOUNTSTYPE COUNTS{};
    for (int S = 21; S <= 98; S++) {
        const int LFILE = S % 10;
        switch (BOARD(S)) {
            case PAWN:
                COUNTS.PAWNCONTROLLED[S + 9].WHITE++;
                COUNTS.PAWNCONTROLLED[S + 11].WHITE++;
                COUNTS.PAWNS[LFILE].WHITE++;
                break;
            case -PAWN:
                COUNTS.PAWNCONTROLLED[S - 9].BLACK++;
                COUNTS.PAWNCONTROLLED[S - 11].BLACK++;
                COUNTS.PAWNS[LFILE].BLACK++;
                break;
            case ROOK: COUNTS.ROOKS[LFILE].WHITE++; break;
            case -ROOK: COUNTS.ROOKS[LFILE].BLACK++; break;
            default: break;
        }
    }
    return COUNTS;
}

std::int16_t PLAINPAWNASSESSMENT(const PLAINCOUNTSTYPE& ACOUNTS, int ASIDE, int AFIELD, int ADEVELOPED) {
    const int AROW = AFIELD % 10;
    const int AADVANCE = ASIDE == 1 ? AFIELD / 10 : 11 - AFIELD / 10;
    const auto OWN = [ASIDE](const BOTHCOLOURTYPES& APAIR) { return ASIDE == 1 ? APAIR.WHITE : APAIR.BLACK; };
    const auto ENEMY = [ASIDE](const BOTHCOLOURTYPES& APAIR) { return ASIDE == 1 ? APAIR.BLACK : APAIR.WHITE; };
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
    if (OWN(ACOUNTS.PAWNS[AROW - 1]) == 0 && OWN(ACOUNTS.PAWNS[AROW + 1]) == 0) {
        VALUE = WRAP16(VALUE - 12);
        if (OWN(ACOUNTS.PAWNS[AROW]) > 1) VALUE = WRAP16(VALUE - 12);
    }
    // 3. Doubled.
    if (OWN(ACOUNTS.PAWNS[AROW]) > 1) VALUE = WRAP16(VALUE - 15);
    // 4. Supported: defended by an own pawn, or one stands beside it.
    const bool SUPPORTED = OWN(ACOUNTS.PAWNCONTROLLED[AFIELD]) > 0 || OWN(ACOUNTS.PAWNCONTROLLED[STOP]) > 0;
    if (SUPPORTED) VALUE = WRAP16(VALUE + A);
    // 5. An enemy pawn on the file: neither backward nor passed.
    if (ENEMY(ACOUNTS.PAWNS[AROW]) > 0) return VALUE;
    // 6. Backward on a half-open file.
    const bool CONDITION1 = OWN(ACOUNTS.PAWNCONTROLLED[AFIELD]) == 0;
    const bool CONDITION2 = ENEMY(ACOUNTS.PAWNCONTROLLED[STOP]) > OWN(ACOUNTS.PAWNCONTROLLED[STOP]);
    if (CONDITION1 && CONDITION2) {
        VALUE = WRAP16(VALUE - 10);
        if (ENEMY(ACOUNTS.ROOKS[AROW]) > 0) VALUE = WRAP16(VALUE - 8);
        return VALUE;
    }
    // 7. Passed unless an enemy pawn attacks its square or one on its way;
    // a pawn on its seventh rank walks no square.
    for (int SQUARE = AFIELD; ASIDE == 1 ? SQUARE <= 78 : SQUARE >= 41; SQUARE += 10 * ASIDE)
        if (ENEMY(ACOUNTS.PAWNCONTROLLED[SQUARE]) > 0) return VALUE;
    // 8. Passed: worth far more once the heavy material is gone.
    if (M < 2700) {
        VALUE = WRAP16(VALUE + 16 * A);
        if (OWN(ACOUNTS.ROOKS[AROW]) > 0) VALUE = WRAP16(VALUE + 2 * A);
        if (ENEMY(ACOUNTS.ROOKS[AROW]) > 0) VALUE = WRAP16(VALUE - 2 * A);
        if (M == 0) VALUE = WRAP16(VALUE + 8 * A);
        if (SUPPORTED) VALUE = WRAP16(VALUE + 4 * A);
        const bool BLOCKED = ASIDE == 1 ? BOARD(STOP) < 0 : BOARD(STOP) > 0;
        if (BLOCKED && OWN(ACOUNTS.PAWNCONTROLLED[STOP]) == 0) VALUE = WRAP16(VALUE - 4 * A);
    } else {
        VALUE = WRAP16(VALUE + 8 * A);
        if (SUPPORTED) VALUE = WRAP16(VALUE + 2 * A);
    }
    return VALUE;
}


namespace {

int ROWOF(int ASQUARE) { return ASQUARE / 10; }
int FILEOF(int ASQUARE) { return ASQUARE % 10; }

}  // namespace

std::int16_t PLAINASSESSPOSITION(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t SIDE) {
    // 1. King capture and check.
    if (SIDE == 1) {
        if (PLAINATTACKINGFIELD(BKING, 1) == 1) return KINGCAPTURED(DEPTH);
        INCHECK = PLAINATTACKINGFIELD(WKING, -1);
    } else {
        if (PLAINATTACKINGFIELD(WKING, -1) == 1) return KINGCAPTURED(DEPTH);
        INCHECK = PLAINATTACKINGFIELD(BKING, 1);
    }

    // 2. Material alone when it lies far outside the window; the bounds do not wrap.
    const std::int16_t VALUE = MATERIALBALANCE(DEPTH);
    const std::int16_t MATNUM = MATERIALTOTAL(DEPTH);
    if (MATNUM > 700 && (VALUE < AALPHA - 350 || VALUE > ABETA + 350)) return VALUE;

    // 3. Preparation and development.
    const PLAINCOUNTSTYPE COUNTS = PLAINCOUNTS();
    std::int16_t POSVALUE = 0;
    int WBISHLOP = 0;
    int BBISHLOP = 0;
    int PAWNCOUNT = 0;
    int WROOKON7 = 0;
    int BROOKON2 = 0;
    int WDEVELOPED = CASTLING(2);
    int BDEVELOPED = CASTLING(0);
    for (int SQUARE : {22, 23, 26, 27}) {
        if (MOVECONTROL(SQUARE) > 0) WDEVELOPED++;
        if (MOVECONTROL(SQUARE + 70) > 0) BDEVELOPED++;
    }

    // 4. Board scan, counted for white.
    for (int I = 2; I <= 9; I++) {
        for (int J = 1; J <= 8; J++) {
            const int FELD = 10 * I + J;
            int CHANGE = 0;
            switch (BOARD(FELD)) {
                case PAWN:
                    CHANGE = PLAINPAWNASSESSMENT(COUNTS, 1, FELD, WDEVELOPED);
                    PAWNCOUNT++;
                    break;
                case -PAWN:
                    CHANGE = -PLAINPAWNASSESSMENT(COUNTS, -1, FELD, BDEVELOPED);
                    PAWNCOUNT++;
                    break;
                case KNIGHT: CHANGE = CENTERTABLE(FELD) / 2; break;
                case -KNIGHT: CHANGE = -(CENTERTABLE(FELD) / 2); break;
                case BISHOP:
                    // A bishop in front of its own centre pawn blocks it.
                    WBISHLOP++;
                    if ((FELD == 44 || FELD == 45) && BOARD(FELD - 10) == PAWN) CHANGE = -20;
                    break;
                case -BISHOP:
                    BBISHLOP++;
                    if ((FELD == 74 || FELD == 75) && BOARD(FELD + 10) == -PAWN) CHANGE = 20;
                    break;
                case ROOK:
                    if (FELD > 80) WROOKON7++;
                    if (J >= 3 && J <= 5) CHANGE += 4;
                    if (COUNTS.PAWNS[J].BLACK == 0) {
                        CHANGE += 8;
                        if (COUNTS.PAWNS[J].WHITE == 0) CHANGE += 5;
                    }
                    break;
                case -ROOK:
                    if (FELD < 39) BROOKON2++;
                    if (J >= 3 && J <= 5) CHANGE -= 4;
                    if (COUNTS.PAWNS[J].WHITE == 0) {
                        CHANGE -= 8;
                        if (COUNTS.PAWNS[J].BLACK == 0) CHANGE -= 5;
                    }
                    break;
                case QUEEN:
                    // Out early before development; later, close to the enemy king.
                    if (WDEVELOPED < 4) {
                        if (FELD > 28) CHANGE = -15;
                    } else {
                        CHANGE = -2 * (std::abs(ROWOF(BKING) - I) + std::abs(FILEOF(BKING) - J));
                    }
                    break;
                case -QUEEN:
                    if (BDEVELOPED < 4) {
                        if (FELD < 91) CHANGE = 15;
                    } else {
                        CHANGE = 2 * (std::abs(ROWOF(WKING) - I) + std::abs(FILEOF(WKING) - J));
                    }
                    break;
                case KING:
                    if (MATNUM < 2700) {
                        // Towards the centre in the ending, and the opposition
                        // favours the side not to move.
                        CHANGE = CENTERTABLE(FELD);
                        const int DISTANCE = std::abs(FELD - BKING);
                        if (DISTANCE == 20 || DISTANCE == 2) {
                            const int K = MATNUM == 0 ? 30 : 10;
                            CHANGE += SIDETOMOVE == 1 ? -K : K;
                        }
                    } else {
                        CHANGE = KINGSAFETY(1, FELD, COUNTS.PAWNS, COUNTS.ROOKS);
                    }
                    break;
                case -KING:
                    CHANGE = MATNUM < 2700 ? -CENTERTABLE(FELD) : -KINGSAFETY(-1, FELD, COUNTS.PAWNS, COUNTS.ROOKS);
                    break;
                default: break;
            }
            POSVALUE = WRAP16(POSVALUE + CHANGE);
        }
    }

    // 5. Draw by insufficient material: bare kings, one minor piece, two
    // knights, one minor piece each.
    if (PAWNCOUNT == 0) {
        const bool BED1 = MATNUM <= 350;
        const bool BED2 = MATNUM == 650;
        const bool BED3 = MATNUM <= 700 && MATERIALBALANCE(DEPTH) >= -99 && MATERIALBALANCE(DEPTH) <= 99;
        if (BED1 || BED2 || BED3) return 0;
    }

    // 6. Bishop pair and rooks on the seventh rank.
    if (WBISHLOP >= 2) POSVALUE = WRAP16(POSVALUE + 15);
    if (BBISHLOP >= 2) POSVALUE = WRAP16(POSVALUE - 15);
    if (WROOKON7 >= 1 && BKING > 80) {
        POSVALUE = WRAP16(POSVALUE + 10);
        if (WROOKON7 >= 2) POSVALUE = WRAP16(POSVALUE + 25);
    }
    if (BROOKON2 >= 1 && WKING < 39) {
        POSVALUE = WRAP16(POSVALUE - 10);
        if (BROOKON2 >= 2) POSVALUE = WRAP16(POSVALUE - 25);
    }

    // 7. For the side to move, less the growth of its mobility since the
    // parent's generation, and the material.
    if (SIDE == -1) POSVALUE = WRAP16(-POSVALUE);
    if (DEPTH > 0) {
        const int D = MOBILITY(DEPTH) - MOBILITY(DEPTH - 1);
        POSVALUE = WRAP16(ROUNDSIXTEENTHS(16 * POSVALUE - D));
    }
    return WRAP16(POSVALUE + VALUE);
}
