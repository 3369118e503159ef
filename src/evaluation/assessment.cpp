#include "evaluation/assessment.h"

#include <cstdlib>
#include <initializer_list>

#include "board/movegen.h"
#include "board/movestack.h"
#include "board/pieces.h"
#include "board/scores.h"
#include "board/state.h"
#include "evaluation/pawns.h"

std::int16_t INCHECK;

namespace {

// With more non-pawn material than this, a material balance further than
// LAZYMARGIN outside the window is the value: no position term could bring
// it back.
constexpr int LAZYMATERIAL = 700;
constexpr int LAZYMARGIN = 350;

int ROWOF(int ASQUARE) { return ASQUARE / RANKSTEP; }
int FILEOF(int ASQUARE) { return ASQUARE % RANKSTEP; }

// The development count of a side: castled, and each of its minor pieces'
// home squares that a move has started from or ended on.
int DEVELOPMENT(int ASIDE) {
    const int HOME = HOMERANK(ASIDE);
    int COUNT = CASTLING(ASIDE + 1);
    for (int SQUARE : {B1, C1, F1, G1})
        if (MOVECONTROL(SQUARE + HOME) > 0) COUNT++;
    return COUNT;
}

// The parts of the position's value, each counted for white, piece kind by
// kind. The sum does not depend on the order, so it equals the scan of a1
// to h8 that the rules describe.

// Knights: half the centrality of their squares.
int ASSESSKNIGHTS() {
    int VALUE = 0;
    FOREACHBIT(PIECEBITS(KNIGHT), [&](int BIT) { VALUE += CENTERTABLE(BITSQUARE(BIT)) / 2; });
    FOREACHBIT(PIECEBITS(-KNIGHT), [&](int BIT) { VALUE -= CENTERTABLE(BITSQUARE(BIT)) / 2; });
    return VALUE;
}

// Bishops: one in front of its own unmoved centre pawn blocks it.
int ASSESSBISHOPS() {
    const SQUARESET WBISHOPS = PIECEBITS(BISHOP), BBISHOPS = PIECEBITS(-BISHOP);
    int VALUE = 0;
    if ((WBISHOPS & SETOF(D3)) != 0 && BOARD(D2) == PAWN) VALUE -= 20;
    if ((WBISHOPS & SETOF(E3)) != 0 && BOARD(E2) == PAWN) VALUE -= 20;
    if ((BBISHOPS & SETOF(D6)) != 0 && BOARD(D7) == -PAWN) VALUE += 20;
    if ((BBISHOPS & SETOF(E6)) != 0 && BOARD(E7) == -PAWN) VALUE += 20;
    return VALUE;
}

// Rooks: on the central files, on files without enemy pawns, more without
// any pawn. Counts those on the enemy's last two ranks for the seventh-rank
// bonus.
int ASSESSROOKS(int& AWROOKON7, int& ABROOKON2) {
    int VALUE = 0;
    FOREACHBIT(PIECEBITS(ROOK), [&](int BIT) {
        const int J = FILEOFBIT(BIT);
        if (PASTSIXTHRANK(1, BITSQUARE(BIT))) AWROOKON7++;
        if (J >= 3 && J <= 5) VALUE += 4;
        if (PAWNS(J).BLACK == 0) {
            VALUE += 8;
            if (PAWNS(J).WHITE == 0) VALUE += 5;
        }
    });
    FOREACHBIT(PIECEBITS(-ROOK), [&](int BIT) {
        const int J = FILEOFBIT(BIT);
        if (PASTSIXTHRANK(-1, BITSQUARE(BIT))) ABROOKON2++;
        if (J >= 3 && J <= 5) VALUE -= 4;
        if (PAWNS(J).WHITE == 0) {
            VALUE -= 8;
            if (PAWNS(J).BLACK == 0) VALUE -= 5;
        }
    });
    return VALUE;
}

// Queens: out early before development; later, close to the enemy king.
int ASSESSQUEENS(int AWDEVELOPED, int ABDEVELOPED) {
    int VALUE = 0;
    FOREACHBIT(PIECEBITS(QUEEN), [&](int BIT) {
        if (AWDEVELOPED < 4) {
            if (BITSQUARE(BIT) > H1) VALUE -= 15;
        } else {
            VALUE -= 2 * (std::abs(ROWOF(BKING) - ROWOFBIT(BIT)) + std::abs(FILEOF(BKING) - FILEOFBIT(BIT)));
        }
    });
    FOREACHBIT(PIECEBITS(-QUEEN), [&](int BIT) {
        if (ABDEVELOPED < 4) {
            if (BITSQUARE(BIT) < A8) VALUE += 15;
        } else {
            VALUE += 2 * (std::abs(ROWOF(WKING) - ROWOFBIT(BIT)) + std::abs(FILEOF(WKING) - FILEOFBIT(BIT)));
        }
    });
    return VALUE;
}

// Kings: towards the centre in the ending, where the opposition favours the
// side not to move; sheltered while much material is left.
int ASSESSKINGS(int AMATNUM) {
    int VALUE = 0;
    const BOTHCOLOURTYPES* const FILEPAWNS = PAWNS.RUN(0, 9);
    const BOTHCOLOURTYPES* const FILEROOKS = ROOKS.RUN(0, 9);
    FOREACHBIT(PIECEBITS(KING), [&](int BIT) {
        const int FELD = BITSQUARE(BIT);
        if (AMATNUM < ENDINGMATERIAL) {
            VALUE += CENTERTABLE(FELD);
            // One square between the kings, on a file or a rank.
            const int DISTANCE = std::abs(FELD - BKING);
            if (DISTANCE == 2 * RANKSTEP || DISTANCE == 2) {
                const int K = AMATNUM == 0 ? 30 : 10;
                VALUE += SIDETOMOVE == 1 ? -K : K;
            }
        } else {
            VALUE += KINGSAFETY(1, FELD, FILEPAWNS, FILEROOKS);
        }
    });
    FOREACHBIT(PIECEBITS(-KING), [&](int BIT) {
        const int FELD = BITSQUARE(BIT);
        VALUE -= AMATNUM < ENDINGMATERIAL ? CENTERTABLE(FELD) : KINGSAFETY(-1, FELD, FILEPAWNS, FILEROOKS);
    });
    return VALUE;
}

// Draw by insufficient material, without pawns: bare kings, one minor
// piece, two knights, one minor piece each.
bool INSUFFICIENTMATERIAL(int AMATNUM) {
    const bool BED1 = AMATNUM <= 350;
    const bool BED2 = AMATNUM == 650;
    const bool BED3 = AMATNUM <= 700 && MATERIALBALANCE(DEPTH) >= -99 && MATERIALBALANCE(DEPTH) <= 99;
    return BED1 || BED2 || BED3;
}

// The bishop pair, and rooks on the seventh rank with the enemy king behind them.
int PAIRSANDSEVENTHS(int AWROOKON7, int ABROOKON2) {
    const SQUARESET WBISHOPS = PIECEBITS(BISHOP), BBISHOPS = PIECEBITS(-BISHOP);
    int VALUE = 0;
    if ((WBISHOPS & (WBISHOPS - 1)) != 0) VALUE += 15;  // two or more
    if ((BBISHOPS & (BBISHOPS - 1)) != 0) VALUE -= 15;
    if (AWROOKON7 >= 1 && PASTSIXTHRANK(1, BKING)) {
        VALUE += 10;
        if (AWROOKON7 >= 2) VALUE += 25;
    }
    if (ABROOKON2 >= 1 && PASTSIXTHRANK(-1, WKING)) {
        VALUE -= 10;
        if (ABROOKON2 >= 2) VALUE -= 25;
    }
    return VALUE;
}

}  // namespace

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

int KINGSAFETY(int ASIDE, int AFIELD, const BOTHCOLOURTYPES* AFILEPAWNS, const BOTHCOLOURTYPES* AFILEROOKS) {
    const int HOME = HOMERANK(ASIDE);
    const int CASTLED = CASTLING(ASIDE + 1);
    int VALUE = 0;
    if (CASTLED == 0 && (MOVECONTROL(E1 + HOME) > 0 || (MOVECONTROL(H1 + HOME) > 0 && MOVECONTROL(A1 + HOME) > 0)))
        VALUE -= 35;
    VALUE -= 4 * CENTERTABLE(AFIELD);
    const int LFILE = FILEOF(AFIELD);
    for (int K = -1; K <= 1; K++) {
        if (BOARD(AFIELD + K + RANKSTEP * ASIDE) == PAWN * ASIDE) VALUE += 15;
        if (BOARD(AFIELD + K + 2 * RANKSTEP * ASIDE) == PAWN * ASIDE) VALUE += 6;
        const BOTHCOLOURTYPES& PAWNCOUNT = AFILEPAWNS[LFILE + K];
        const BOTHCOLOURTYPES& ROOKCOUNT = AFILEROOKS[LFILE + K];
        const int ENEMYPAWNS = ASIDE == 1 ? PAWNCOUNT.BLACK : PAWNCOUNT.WHITE;
        const int ENEMYROOKS = ASIDE == 1 ? ROOKCOUNT.BLACK : ROOKCOUNT.WHITE;
        if (ENEMYPAWNS == 0 && ENEMYROOKS > 0) VALUE -= 12;
    }
    return VALUE;
}

// Everything it calls is folded into it: it runs at every node, and a 32-bit
// build pays dearly for each call.
[[gnu::flatten]] SCORETYPE ASSESSPOSITION(SCORETYPE AALPHA, SCORETYPE ABETA, SIDETYPE SIDE) {
    // 1. King capture and check.
    if (SIDE == 1) {
        if (ATTACKINGFIELD(BKING, 1) == 1) return KINGCAPTURED(DEPTH);
        INCHECK = ATTACKINGFIELD(WKING, -1);
    } else {
        if (ATTACKINGFIELD(WKING, -1) == 1) return KINGCAPTURED(DEPTH);
        INCHECK = ATTACKINGFIELD(BKING, 1);
    }

    // 2. Material alone when it lies far outside the window; the bounds do not wrap.
    const std::int16_t VALUE = MATERIALBALANCE(DEPTH);
    const std::int16_t MATNUM = MATERIALTOTAL(DEPTH);
    if (MATNUM > LAZYMATERIAL && (VALUE < AALPHA - LAZYMARGIN || VALUE > ABETA + LAZYMARGIN)) return VALUE;

    // 3. Development. The per-file and pawn-control counts are kept up to
    // date by the moves, so they describe this board already.
    const int WDEVELOPED = DEVELOPMENT(1);
    const int BDEVELOPED = DEVELOPMENT(-1);

    // 4. The pieces, counted for white.
    int WROOKON7 = 0;
    int BROOKON2 = 0;
    int POSVALUE = ASSESSPAWNS(WDEVELOPED, BDEVELOPED);
    POSVALUE += ASSESSKNIGHTS();
    POSVALUE += ASSESSBISHOPS();
    POSVALUE += ASSESSROOKS(WROOKON7, BROOKON2);
    POSVALUE += ASSESSQUEENS(WDEVELOPED, BDEVELOPED);
    POSVALUE += ASSESSKINGS(MATNUM);

    // 5. Draw by insufficient material.
    if ((PIECEBITS(PAWN) | PIECEBITS(-PAWN)) == 0 && INSUFFICIENTMATERIAL(MATNUM)) return 0;

    // 6. Bishop pair and rooks on the seventh rank.
    POSVALUE += PAIRSANDSEVENTHS(WROOKON7, BROOKON2);

    // 7. For the side to move, less a sixteenth of the growth of the
    // mobility from the parent's generation (MOBILITY(DEPTH - 1)) to the one
    // that MOBILITY(DEPTH) holds. A node is assessed before it generates its
    // own moves, so that is the last generation at this ply: as a rule a
    // sibling's, not this position's. Then the material.
    // The sum wraps to 16 bits once, which is the same as after every term.
    std::int16_t POSITION = WRAP16(SIDE == -1 ? -POSVALUE : POSVALUE);
    if (DEPTH > 0) {
        const int D = MOBILITY(DEPTH) - MOBILITY(DEPTH - 1);
        POSITION = WRAP16(ROUNDSIXTEENTHS(16 * POSITION - D));
    }
    return WRAP16(POSITION + VALUE);
}
