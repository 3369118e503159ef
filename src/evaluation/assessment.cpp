#include "evaluation/assessment.h"

#include <cstdlib>
#include <initializer_list>

#include "board/movegen.h"
#include "board/state.h"
#include "evaluation/pawns.h"
#include "evaluation/preparation.h"

namespace {

int ROWOF(int ASQUARE) { return ASQUARE / 10; }
int FILEOF(int ASQUARE) { return ASQUARE % 10; }

// A / 16 rounded to the nearest integer, an exact half to the even
// neighbour, in integers so that every build rounds alike.
int ROUNDSIXTEENTHS(int A) {
    int QUOTIENT = A / 16;
    int REMAINDER = A % 16;
    if (REMAINDER < 0) {
        QUOTIENT--;
        REMAINDER += 16;
    }
    if (REMAINDER > 8 || (REMAINDER == 8 && QUOTIENT % 2 != 0)) QUOTIENT++;
    return QUOTIENT;
}

// King safety while much material is left: a king that lost its castling
// without castling, a central king, the pawn shield, and enemy rooks on
// open files near it. White's view; ASIDE -1 mirrors it.
int KINGSAFETY(int ASIDE, int AFIELD) {
    const int HOME = ASIDE == 1 ? 0 : 70;
    const int CASTLED = CASTLING(ASIDE + 1);
    int VALUE = 0;
    if (CASTLED == 0 &&
        (MOVECONTROL(25 + HOME) > 0 || (MOVECONTROL(28 + HOME) > 0 && MOVECONTROL(21 + HOME) > 0)))
        VALUE -= 35;
    VALUE -= 4 * CENTERTABLE(AFIELD);
    const int LFILE = FILEOF(AFIELD);
    for (int K = -1; K <= 1; K++) {
        if (BOARD(AFIELD + K + 10 * ASIDE) == PAWN * ASIDE) VALUE += 15;
        if (BOARD(AFIELD + K + 20 * ASIDE) == PAWN * ASIDE) VALUE += 6;
        const BOTHCOLOURTYPES& PAWNCOUNT = PAWNS(LFILE + K);
        const BOTHCOLOURTYPES& ROOKCOUNT = ROOKS(LFILE + K);
        const int ENEMYPAWNS = ASIDE == 1 ? PAWNCOUNT.BLACK : PAWNCOUNT.WHITE;
        const int ENEMYROOKS = ASIDE == 1 ? ROOKCOUNT.BLACK : ROOKCOUNT.WHITE;
        if (ENEMYPAWNS == 0 && ENEMYROOKS > 0) VALUE -= 12;
    }
    return VALUE;
}

}  // namespace

std::int16_t ASSESSPOSITION(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t SIDE) {
    // 1. King capture and check.
    if (SIDE == 1) {
        if (ATTACKINGFIELD(BKING, 1) == 1) return WRAP16(32000 - DEPTH);
        INCHECK = ATTACKINGFIELD(WKING, -1);
    } else {
        if (ATTACKINGFIELD(WKING, -1) == 1) return WRAP16(32000 - DEPTH);
        INCHECK = ATTACKINGFIELD(BKING, 1);
    }

    // 2. Material alone when it lies far outside the window; the bounds do not wrap.
    const std::int16_t VALUE = MATERIALBALANCE(DEPTH);
    const std::int16_t MATNUM = MATERIALTOTAL(DEPTH);
    if (MATNUM > 700 && (VALUE < AALPHA - 350 || VALUE > ABETA + 350)) return VALUE;

    // 3. Preparation and development.
    INITASSESSMENT();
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
                    CHANGE = WPASSESSMENT(WRAP16(FELD), WRAP16(I), WRAP16(J), WRAP16(WDEVELOPED));
                    PAWNCOUNT++;
                    break;
                case -PAWN:
                    CHANGE = -BPASSESSMENT(WRAP16(FELD), WRAP16(I), WRAP16(J), WRAP16(BDEVELOPED));
                    PAWNCOUNT++;
                    break;
                case KNIGHT:
                    CHANGE = CENTERTABLE(FELD) / 2;
                    break;
                case -KNIGHT:
                    CHANGE = -(CENTERTABLE(FELD) / 2);
                    break;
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
                    if (PAWNS(J).BLACK == 0) {
                        CHANGE += 8;
                        if (PAWNS(J).WHITE == 0) CHANGE += 5;
                    }
                    break;
                case -ROOK:
                    if (FELD < 39) BROOKON2++;
                    if (J >= 3 && J <= 5) CHANGE -= 4;
                    if (PAWNS(J).WHITE == 0) {
                        CHANGE -= 8;
                        if (PAWNS(J).BLACK == 0) CHANGE -= 5;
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
                        CHANGE = KINGSAFETY(1, FELD);
                    }
                    break;
                case -KING:
                    CHANGE = MATNUM < 2700 ? -CENTERTABLE(FELD) : -KINGSAFETY(-1, FELD);
                    break;
                default:
                    break;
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
