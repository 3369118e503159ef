#include "evaluation/pawns.h"

#include "board/pieces.h"
#include "board/state.h"

// clang-format off

const CHECKEDTABLE<SCORETYPE, 0, 88> WPFIELDVALUE = {{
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
const CHECKEDTABLE<SCORETYPE, 0, 88> BPFIELDVALUE = {{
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

// The counts of one side in a pair, and of its enemy.
int OWNOF(int ASIDE, const BOTHCOLOURTYPES& ACOUNTS) { return ASIDE == 1 ? ACOUNTS.WHITE : ACOUNTS.BLACK; }
int ENEMYOF(int ASIDE, const BOTHCOLOURTYPES& ACOUNTS) { return ASIDE == 1 ? ACOUNTS.BLACK : ACOUNTS.WHITE; }

// Which terms of the other pieces a pawn's value takes beside those of the
// pawns: an enemy rook on the file of a backward pawn; for a passed pawn
// while little material is left, the rooks on its file and a blocker.
enum PIECETERMSTYPE { NOPIECETERMS, BACKWARDTERMS, PASSEDTERMS };

struct VERDICTTYPE {
    int VALUE;  // the terms that follow from the pawns, the material and the development
    PIECETERMSTYPE MORE;
};

// How far a pawn has come: 3 on its own second rank up to 8 on its seventh.
int ADVANCEOF(int ASIDE, int ACOLUMN) { return ASIDE == 1 ? ACOLUMN : 11 - ACOLUMN; }

// The square a pawn of side ASIDE on AFIELD steps to, where a blocker stands.
int STOPSQUARE(int ASIDE, int AFIELD) { return AFIELD + RANKSTEP * ASIDE; }

// Whether the passed-pawn walk goes on to ASQUARE. It stops before the
// pawn's seventh rank: an enemy pawn that attacked a square there would
// stand on the pawn's own last rank, where no pawn can be.
bool WALKSON(int ASIDE, int ASQUARE) { return ASIDE == 1 ? ASQUARE <= H6 : ASQUARE >= A3; }

// The rule for a pawn of side ASIDE, told once in terms of own and enemy,
// without the terms of the other pieces. It reads the pawns (their counts),
// and of the material and the development only whether the material is
// above, at or below ENDINGMATERIAL or nothing, and whether the development
// is below 4.
VERDICTTYPE PAWNSTRUCTURE(int ASIDE, int AFIELD, int AROW, int ADEVELOPED, int AADVANCE) {
    const auto OWN = [ASIDE](const BOTHCOLOURTYPES& ACOUNTS) { return OWNOF(ASIDE, ACOUNTS); };
    const auto ENEMY = [ASIDE](const BOTHCOLOURTYPES& ACOUNTS) { return ENEMYOF(ASIDE, ACOUNTS); };
    const int ADVANCE = AADVANCE;
    const int STOP = STOPSQUARE(ASIDE, AFIELD);
    const int MATNUM = MATERIALTOTAL(DEPTH);
    int VALUE;

    // 1. By its square while much material is left, else by how far it has
    // come. A wing pawn (files a, b, f, g, h) pushed past its third rank
    // before the side is developed weakens it.
    if (MATNUM > ENDINGMATERIAL) {
        VALUE = ASIDE == 1 ? WPFIELDVALUE(AFIELD) : BPFIELDVALUE(AFIELD);
        const bool WINGPAWN = AROW <= 2 || AROW >= 6;
        if (ADEVELOPED < 4 && WINGPAWN && ADVANCE > 4) VALUE -= 15;
    } else {
        VALUE = 4 * ADVANCE;
    }
    // 2. Isolated, and worse when doubled too.
    if (OWN(PAWNS(AROW - 1)) == 0 && OWN(PAWNS(AROW + 1)) == 0) {
        VALUE -= 12;
        if (OWN(PAWNS(AROW)) > 1) VALUE -= 12;
    }
    // 3. Doubled.
    if (OWN(PAWNS(AROW)) > 1) VALUE -= 15;
    // 4. Supported: defended by an own pawn, or one stands beside it.
    const bool SUPPORTED = OWN(PAWNCONTROLLED(AFIELD)) > 0 || OWN(PAWNCONTROLLED(STOP)) > 0;
    if (SUPPORTED) VALUE += ADVANCE;
    // 5. An enemy pawn on the file: neither backward nor passed.
    if (ENEMY(PAWNS(AROW)) > 0) return {VALUE, NOPIECETERMS};
    // 6. Backward on a half-open file: undefended, and its stop square more
    // attacked than covered.
    const bool CONDITION1 = OWN(PAWNCONTROLLED(AFIELD)) == 0;
    const bool CONDITION2 = ENEMY(PAWNCONTROLLED(STOP)) > OWN(PAWNCONTROLLED(STOP));
    if (CONDITION1 && CONDITION2) return {VALUE - 10, BACKWARDTERMS};
    // 7. Passed unless an enemy pawn attacks its square or one on its way;
    // a pawn on its seventh rank walks no square.
    for (int SQUARE = AFIELD; WALKSON(ASIDE, SQUARE); SQUARE += RANKSTEP * ASIDE)
        if (ENEMY(PAWNCONTROLLED(SQUARE)) > 0) return {VALUE, NOPIECETERMS};
    // 8. Passed: worth far more once the heavy material is gone.
    if (MATNUM < ENDINGMATERIAL) {
        VALUE += 16 * ADVANCE;
        if (MATNUM == 0) VALUE += 8 * ADVANCE;
        if (SUPPORTED) VALUE += 4 * ADVANCE;
        return {VALUE, PASSEDTERMS};
    }
    VALUE += 8 * ADVANCE;
    if (SUPPORTED) VALUE += 2 * ADVANCE;
    return {VALUE, NOPIECETERMS};
}

// The terms of the other pieces that a verdict calls for.
int PIECETERMS(int ASIDE, int AFIELD, int AROW, int AADVANCE, PIECETERMSTYPE AMORE) {
    const int ADVANCE = AADVANCE;
    if (AMORE == BACKWARDTERMS) return ENEMYOF(ASIDE, ROOKS(AROW)) > 0 ? -8 : 0;
    if (AMORE != PASSEDTERMS) return 0;
    int VALUE = 0;
    if (OWNOF(ASIDE, ROOKS(AROW)) > 0) VALUE += 2 * ADVANCE;
    if (ENEMYOF(ASIDE, ROOKS(AROW)) > 0) VALUE -= 2 * ADVANCE;
    const int STOP = STOPSQUARE(ASIDE, AFIELD);
    const bool BLOCKED = ASIDE == 1 ? BOARD(STOP) < 0 : BOARD(STOP) > 0;
    if (BLOCKED && OWNOF(ASIDE, PAWNCONTROLLED(STOP)) == 0) VALUE -= 4 * ADVANCE;
    return VALUE;
}

SCORETYPE PAWNASSESSMENT(int ASIDE, int AFIELD, int AROW, int ADEVELOPED, int AADVANCE) {
    const VERDICTTYPE VERDICT = PAWNSTRUCTURE(ASIDE, AFIELD, AROW, ADEVELOPED, AADVANCE);
    return WRAP16(VERDICT.VALUE + PIECETERMS(ASIDE, AFIELD, AROW, AADVANCE, VERDICT.MORE));
}

// The pawn table: the verdicts of the pawns of positions seen before, kept
// by the pawns of both sides and the flags of material and development that
// the verdicts read. Positions of a search share their pawns far more often
// than not, so most assessments find their pawns here.
struct PAWNENTRYTYPE {
    SQUARESET WHITEPAWNS;
    SQUARESET BLACKPAWNS;
    int FLAGS;           // 0 for an entry never filled
    int VALUE;           // the verdicts' values, white's minus black's
    SQUARESET BACKWARD;  // the pawns, of either side, whose verdict calls for terms
    SQUARESET PASSED;    // of the other pieces, by the kind of terms
};

// 4096 entries, indexed by the top PAWNTABLEBITS bits of a 32-bit key: 160
// KB, within a core's second-level cache.
constexpr int PAWNTABLEBITS = 12;
CHECKEDTABLE<PAWNENTRYTYPE, 0, (1 << PAWNTABLEBITS) - 1> PAWNTABLE;

// The flags a verdict reads; FILLED keeps every filled entry's flags above 0.
enum PAWNFLAGTYPE {
    FILLED = 1,
    MIDDLEGAME = 2,         // material above ENDINGMATERIAL: the square tables
    ENDING = 4,             // material below it: the large passed-pawn bonus
    PAWNENDING = 8,         // no material but pawns and kings
    WHITEUNDEVELOPED = 16,  // development below 4: the wing-pawn penalty
    BLACKUNDEVELOPED = 32,
};

// One word of a pawn set, for the key.
std::uint32_t FOLD(SQUARESET ASET) {
    return static_cast<std::uint32_t>(ASET) ^ static_cast<std::uint32_t>(ASET >> 32);
}

}  // namespace

SCORETYPE WPASSESSMENT(SQUARETYPE AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED) {
    return PAWNASSESSMENT(1, AFIELD, AROW, ADEVELOPED, ADVANCEOF(1, ACOLUMN));
}

SCORETYPE BPASSESSMENT(SQUARETYPE AFIELD, std::int16_t ACOLUMN, std::int16_t AROW, std::int16_t ADEVELOPED) {
    return PAWNASSESSMENT(-1, AFIELD, AROW, ADEVELOPED, ADVANCEOF(-1, ACOLUMN));
}

int ASSESSPAWNS(int AWDEVELOPED, int ABDEVELOPED) {
    const SQUARESET WHITEPAWNS = PIECEBITS(PAWN), BLACKPAWNS = PIECEBITS(-PAWN);
    const int MATNUM = MATERIALTOTAL(DEPTH);
    const int FLAGS = FILLED | (MATNUM > ENDINGMATERIAL ? MIDDLEGAME : 0) | (MATNUM < ENDINGMATERIAL ? ENDING : 0) |
                      (MATNUM == 0 ? PAWNENDING : 0) | (AWDEVELOPED < 4 ? WHITEUNDEVELOPED : 0) |
                      (ABDEVELOPED < 4 ? BLACKUNDEVELOPED : 0);
    const std::uint32_t KEY =
        FOLD(WHITEPAWNS) * 0x9E3779B1u ^ FOLD(BLACKPAWNS) * 0x85EBCA77u ^ static_cast<std::uint32_t>(FLAGS);
    PAWNENTRYTYPE& ENTRY = PAWNTABLE(static_cast<int>(KEY >> (32 - PAWNTABLEBITS)));
    if (ENTRY.FLAGS != FLAGS || ENTRY.WHITEPAWNS != WHITEPAWNS || ENTRY.BLACKPAWNS != BLACKPAWNS) {
        ENTRY = {WHITEPAWNS, BLACKPAWNS, FLAGS, 0, 0, 0};
        const auto JUDGE = [&ENTRY](int ASIDE, int ABIT, int ADEVELOPED) {
            const int ADVANCE = ADVANCEOF(ASIDE, ROWOFBIT(ABIT));
            const VERDICTTYPE VERDICT = PAWNSTRUCTURE(ASIDE, BITSQUARE(ABIT), FILEOFBIT(ABIT), ADEVELOPED, ADVANCE);
            ENTRY.VALUE += ASIDE * VERDICT.VALUE;
            if (VERDICT.MORE == BACKWARDTERMS) ENTRY.BACKWARD |= SQUARESET{1} << ABIT;
            if (VERDICT.MORE == PASSEDTERMS) ENTRY.PASSED |= SQUARESET{1} << ABIT;
        };
        FOREACHBIT(WHITEPAWNS, [&](int BIT) { JUDGE(1, BIT, AWDEVELOPED); });
        FOREACHBIT(BLACKPAWNS, [&](int BIT) { JUDGE(-1, BIT, ABDEVELOPED); });
    }
    // The terms of the other pieces, for the few pawns that take them.
    int VALUE = ENTRY.VALUE;
    const auto ADDTERMS = [&VALUE, WHITEPAWNS](int ABIT, PIECETERMSTYPE AMORE) {
        const int SIDE = (WHITEPAWNS >> ABIT & 1) != 0 ? 1 : -1;
        const int ADVANCE = ADVANCEOF(SIDE, ROWOFBIT(ABIT));
        VALUE += SIDE * PIECETERMS(SIDE, BITSQUARE(ABIT), FILEOFBIT(ABIT), ADVANCE, AMORE);
    };
    FOREACHBIT(ENTRY.BACKWARD, [&](int BIT) { ADDTERMS(BIT, BACKWARDTERMS); });
    FOREACHBIT(ENTRY.PASSED, [&](int BIT) { ADDTERMS(BIT, PASSEDTERMS); });
    return VALUE;
}

void CLEARPAWNTABLE() { PAWNTABLE = {}; }
