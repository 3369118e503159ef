#include "evaluation/assessment.h"

#include <cstdlib>
#include <initializer_list>

#include "board/movegen.h"
#include "board/pieces.h"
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

// Everything it calls is folded into it: it runs at every node, and a 32-bit
// build pays dearly for each call of a pawn's assessment.
[[gnu::flatten]] std::int16_t ASSESSPOSITION(std::int16_t AALPHA, std::int16_t ABETA, std::int16_t SIDE) {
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

    // 3. Development. The per-file and pawn-control counts are kept up to
    // date by the moves, so they describe this board already.
    int WDEVELOPED = CASTLING(2);
    int BDEVELOPED = CASTLING(0);
    for (int SQUARE : {22, 23, 26, 27}) {
        if (MOVECONTROL(SQUARE) > 0) WDEVELOPED++;
        if (MOVECONTROL(SQUARE + 70) > 0) BDEVELOPED++;
    }

    // 4. The pieces, counted for white, kind by kind; the sum does not depend
    // on the order, so this equals the scan of a1 to h8.
    int POSVALUE = 0;
    const SQUARESET WPAWNS = PIECEBITS(PAWN), BPAWNS = PIECEBITS(-PAWN);
    POSVALUE += ASSESSPAWNS(WDEVELOPED, BDEVELOPED);
    FOREACHBIT(PIECEBITS(KNIGHT), [&](int BIT) { POSVALUE += CENTERTABLE(BITSQUARE(BIT)) / 2; });
    FOREACHBIT(PIECEBITS(-KNIGHT), [&](int BIT) { POSVALUE -= CENTERTABLE(BITSQUARE(BIT)) / 2; });
    // A bishop in front of its own centre pawn blocks it.
    const SQUARESET WBISHOPS = PIECEBITS(BISHOP), BBISHOPS = PIECEBITS(-BISHOP);
    if ((WBISHOPS & SETOF(44)) != 0 && BOARD(34) == PAWN) POSVALUE -= 20;
    if ((WBISHOPS & SETOF(45)) != 0 && BOARD(35) == PAWN) POSVALUE -= 20;
    if ((BBISHOPS & SETOF(74)) != 0 && BOARD(84) == -PAWN) POSVALUE += 20;
    if ((BBISHOPS & SETOF(75)) != 0 && BOARD(85) == -PAWN) POSVALUE += 20;
    int WROOKON7 = 0;
    int BROOKON2 = 0;
    FOREACHBIT(PIECEBITS(ROOK), [&](int BIT) {
        const int J = FILEOFBIT(BIT);
        if (BITSQUARE(BIT) > 80) WROOKON7++;
        if (J >= 3 && J <= 5) POSVALUE += 4;
        if (PAWNS(J).BLACK == 0) {
            POSVALUE += 8;
            if (PAWNS(J).WHITE == 0) POSVALUE += 5;
        }
    });
    FOREACHBIT(PIECEBITS(-ROOK), [&](int BIT) {
        const int J = FILEOFBIT(BIT);
        if (BITSQUARE(BIT) < 39) BROOKON2++;
        if (J >= 3 && J <= 5) POSVALUE -= 4;
        if (PAWNS(J).WHITE == 0) {
            POSVALUE -= 8;
            if (PAWNS(J).BLACK == 0) POSVALUE -= 5;
        }
    });
    // Out early before development; later, close to the enemy king.
    FOREACHBIT(PIECEBITS(QUEEN), [&](int BIT) {
        if (WDEVELOPED < 4) {
            if (BITSQUARE(BIT) > 28) POSVALUE -= 15;
        } else {
            POSVALUE -= 2 * (std::abs(ROWOF(BKING) - ROWOFBIT(BIT)) + std::abs(FILEOF(BKING) - FILEOFBIT(BIT)));
        }
    });
    FOREACHBIT(PIECEBITS(-QUEEN), [&](int BIT) {
        if (BDEVELOPED < 4) {
            if (BITSQUARE(BIT) < 91) POSVALUE += 15;
        } else {
            POSVALUE += 2 * (std::abs(ROWOF(WKING) - ROWOFBIT(BIT)) + std::abs(FILEOF(WKING) - FILEOFBIT(BIT)));
        }
    });
    FOREACHBIT(PIECEBITS(KING), [&](int BIT) {
        const int FELD = BITSQUARE(BIT);
        if (MATNUM < 2700) {
            // Towards the centre in the ending, and the opposition favours
            // the side not to move.
            POSVALUE += CENTERTABLE(FELD);
            const int DISTANCE = std::abs(FELD - BKING);
            if (DISTANCE == 20 || DISTANCE == 2) {
                const int K = MATNUM == 0 ? 30 : 10;
                POSVALUE += SIDETOMOVE == 1 ? -K : K;
            }
        } else {
            POSVALUE += KINGSAFETY(1, FELD);
        }
    });
    FOREACHBIT(PIECEBITS(-KING), [&](int BIT) {
        const int FELD = BITSQUARE(BIT);
        POSVALUE -= MATNUM < 2700 ? CENTERTABLE(FELD) : KINGSAFETY(-1, FELD);
    });

    // 5. Draw by insufficient material: bare kings, one minor piece, two
    // knights, one minor piece each.
    if ((WPAWNS | BPAWNS) == 0) {
        const bool BED1 = MATNUM <= 350;
        const bool BED2 = MATNUM == 650;
        const bool BED3 = MATNUM <= 700 && MATERIALBALANCE(DEPTH) >= -99 && MATERIALBALANCE(DEPTH) <= 99;
        if (BED1 || BED2 || BED3) return 0;
    }

    // 6. Bishop pair and rooks on the seventh rank.
    if ((WBISHOPS & (WBISHOPS - 1)) != 0) POSVALUE += 15;  // two or more
    if ((BBISHOPS & (BBISHOPS - 1)) != 0) POSVALUE -= 15;
    if (WROOKON7 >= 1 && BKING > 80) {
        POSVALUE += 10;
        if (WROOKON7 >= 2) POSVALUE += 25;
    }
    if (BROOKON2 >= 1 && WKING < 39) {
        POSVALUE -= 10;
        if (BROOKON2 >= 2) POSVALUE -= 25;
    }

    // 7. For the side to move, less the growth of its mobility since the
    // parent's generation, and the material.
    // The sum wraps to 16 bits once, which is the same as after every term.
    std::int16_t POSITION = WRAP16(SIDE == -1 ? -POSVALUE : POSVALUE);
    if (DEPTH > 0) {
        const int D = MOBILITY(DEPTH) - MOBILITY(DEPTH - 1);
        POSITION = WRAP16(ROUNDSIXTEENTHS(16 * POSITION - D));
    }
    return WRAP16(POSITION + VALUE);
}
