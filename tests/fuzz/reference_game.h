// A second telling of the rules by which the engine plays the GUI's moves,
// written without the engine's code, on a board of its own (64 squares,
// a1 = 0 ... h8 = 63): which texts move input must play, what each one does
// to the board, and which refusals come with the king's remark. It follows
// the engine's rules where they are its own: castling is withdrawn by any
// move that started or ended on the king's or the rook's home square, and
// a promotion letter other than n, b or r gives a queen.
// Header-only and free of the engine, for the move-input target and the
// build comparison alike.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace REFERENCE {

// Piece codes as the engine's: sign the side, 1 pawn, 2 rook, 3 bishop,
// 4 knight, 5 queen, 6 king.
enum : int { PAWN = 1, ROOK = 2, BISHOP = 3, KNIGHT = 4, QUEEN = 5, KING = 6 };

// The six squares whose being left or reached by any move withdraws castling.
inline constexpr int HOMESQUARES[6] = {0, 4, 7, 56, 60, 63};

struct POSITION {
    std::array<std::int8_t, 64> BOARD{};
    int SIDE = 1;  // 1 white, -1 black to move
    int EP = -1;   // the square the last move's double step skipped, else -1
    // Bit I set: some move since the start left or reached HOMESQUARES[I].
    unsigned TOUCHED = 0;
};

inline bool TOUCHEDSQUARE(const POSITION& AP, int ASQUARE) {
    for (int I = 0; I < 6; I++)
        if (HOMESQUARES[I] == ASQUARE) return (AP.TOUCHED >> I & 1u) != 0;
    return false;
}

inline void TOUCH(POSITION& AP, int ASQUARE) {
    for (int I = 0; I < 6; I++)
        if (HOMESQUARES[I] == ASQUARE) AP.TOUCHED |= 1u << I;
}

struct MOVE {
    int FROM = 0, TO = 0;
    int PROMOTION = 0;  // the kind a pawn becomes, else 0
    bool ENPASSANT = false;
    bool CASTLE = false;
};

// No position has even 220 moves.
struct MOVELIST {
    MOVE MOVES[256];
    std::size_t COUNT = 0;
    void clear() { COUNT = 0; }
    void push_back(const MOVE& AMOVE) { MOVES[COUNT++] = AMOVE; }
    std::size_t size() const { return COUNT; }
    bool empty() const { return COUNT == 0; }
    const MOVE& operator[](std::size_t AI) const { return MOVES[AI]; }
    const MOVE* begin() const { return MOVES; }
    const MOVE* end() const { return MOVES + COUNT; }
};

inline int SQUARE(int AFILE, int ARANK) { return 8 * ARANK + AFILE; }
inline int FILEOF(int ASQUARE) { return ASQUARE % 8; }
inline int RANKOF(int ASQUARE) { return ASQUARE / 8; }
inline bool ONBOARD(int AFILE, int ARANK) { return AFILE >= 0 && AFILE < 8 && ARANK >= 0 && ARANK < 8; }

inline POSITION START() {
    POSITION P;
    const int BACK[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
    for (int F = 0; F < 8; F++) {
        P.BOARD[SQUARE(F, 0)] = static_cast<std::int8_t>(BACK[F]);
        P.BOARD[SQUARE(F, 1)] = PAWN;
        P.BOARD[SQUARE(F, 6)] = -PAWN;
        P.BOARD[SQUARE(F, 7)] = static_cast<std::int8_t>(-BACK[F]);
    }
    return P;
}

// Whether a piece of side ABY attacks ASQUARE.
inline bool ATTACKED(const POSITION& AP, int ASQUARE, int ABY) {
    const int F = FILEOF(ASQUARE), R = RANKOF(ASQUARE);
    auto HOLDS = [&](int AF, int AR, int AKIND) { return ONBOARD(AF, AR) && AP.BOARD[SQUARE(AF, AR)] == ABY * AKIND; };
    // A white pawn attacks upwards, so it stands a rank below.
    if (HOLDS(F - 1, R - ABY, PAWN) || HOLDS(F + 1, R - ABY, PAWN)) return true;
    static const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& J : JUMPS)
        if (HOLDS(F + J[0], R + J[1], KNIGHT)) return true;
    static const int LINES[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int L = 0; L < 8; L++) {
        const bool STRAIGHT = L < 4;
        int AF = F + LINES[L][0], AR = R + LINES[L][1];
        if (HOLDS(AF, AR, KING)) return true;
        while (ONBOARD(AF, AR) && AP.BOARD[SQUARE(AF, AR)] == 0) {
            AF += LINES[L][0];
            AR += LINES[L][1];
        }
        if (HOLDS(AF, AR, QUEEN) || HOLDS(AF, AR, STRAIGHT ? ROOK : BISHOP)) return true;
    }
    return false;
}

inline int KINGSQUARE(const POSITION& AP, int ASIDE) {
    for (int S = 0; S < 64; S++)
        if (AP.BOARD[S] == ASIDE * KING) return S;
    return -1;
}

// The moves of the side to move as the engine generates them: every move
// by the pieces' rules but the capture of a king, castling only with its
// conditions met, and no test yet whether the mover's king is left attacked.
inline void PSEUDOMOVES(const POSITION& AP, MOVELIST& AMOVES) {
    AMOVES.clear();
    const int US = AP.SIDE;
    auto ADD = [&](int AFROM, int ATO) { AMOVES.push_back(MOVE{AFROM, ATO}); };
    for (int FROM = 0; FROM < 64; FROM++) {
        const int PIECE = AP.BOARD[FROM] * US;
        if (PIECE <= 0) continue;
        const int F = FILEOF(FROM), R = RANKOF(FROM);
        if (PIECE == PAWN) {
            const int AHEAD = R + US;
            const bool PROMOTES = AHEAD == 0 || AHEAD == 7;
            auto PAWNMOVE = [&](int ATO) {
                if (!PROMOTES) return ADD(FROM, ATO);
                for (int KIND : {QUEEN, KNIGHT, BISHOP, ROOK}) AMOVES.push_back(MOVE{FROM, ATO, KIND});
            };
            if (AP.BOARD[SQUARE(F, AHEAD)] == 0) {
                PAWNMOVE(SQUARE(F, AHEAD));
                const bool HOME = R == (US == 1 ? 1 : 6);
                if (HOME && AP.BOARD[SQUARE(F, AHEAD + US)] == 0) ADD(FROM, SQUARE(F, AHEAD + US));
            }
            for (int DF : {-1, 1}) {
                if (!ONBOARD(F + DF, AHEAD)) continue;
                const int TO = SQUARE(F + DF, AHEAD);
                if (AP.BOARD[TO] * US < 0 && AP.BOARD[TO] * US != -KING) PAWNMOVE(TO);
                if (TO == AP.EP) AMOVES.push_back(MOVE{FROM, TO, 0, true});
            }
            continue;
        }
        static const int JUMPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        static const int LINES[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const bool SLIDES = PIECE == ROOK || PIECE == BISHOP || PIECE == QUEEN;
        for (int D = 0; D < 8; D++) {
            if (PIECE == ROOK && D >= 4) break;
            if (PIECE == BISHOP && D < 4) continue;
            const int DF = PIECE == KNIGHT ? JUMPS[D][0] : LINES[D][0];
            const int DR = PIECE == KNIGHT ? JUMPS[D][1] : LINES[D][1];
            int TF = F + DF, TR = R + DR;
            while (ONBOARD(TF, TR)) {
                const int TARGET = AP.BOARD[SQUARE(TF, TR)] * US;
                // Nothing takes a king: a position where that could happen is never reached.
                if (TARGET > 0 || TARGET == -KING) break;
                ADD(FROM, SQUARE(TF, TR));
                if (TARGET < 0 || !SLIDES) break;
                TF += DF;
                TR += DR;
            }
        }
    }
    // Castling: king and rook unmoved and untouched, the squares between
    // empty, and neither the king's square nor the two it crosses or reaches
    // on the king's side (the three towards the rook on the queen's side,
    // but not the knight's) attacked.
    const int HOMERANK = US == 1 ? 0 : 7;
    const int KINGHOME = SQUARE(4, HOMERANK);
    if (AP.BOARD[KINGHOME] != US * KING || TOUCHEDSQUARE(AP, KINGHOME)) return;
    auto EMPTY = [&](int AFILE) { return AP.BOARD[SQUARE(AFILE, HOMERANK)] == 0; };
    auto SAFE = [&](int AFILE) { return !ATTACKED(AP, SQUARE(AFILE, HOMERANK), -US); };
    auto ROOKREADY = [&](int AFILE) {
        const int HOME = SQUARE(AFILE, HOMERANK);
        return AP.BOARD[HOME] == US * ROOK && !TOUCHEDSQUARE(AP, HOME);
    };
    if (ROOKREADY(7) && EMPTY(5) && EMPTY(6) && SAFE(4) && SAFE(5) && SAFE(6))
        AMOVES.push_back(MOVE{KINGHOME, SQUARE(6, HOMERANK), 0, false, true});
    if (ROOKREADY(0) && EMPTY(1) && EMPTY(2) && EMPTY(3) && SAFE(4) && SAFE(3) && SAFE(2))
        AMOVES.push_back(MOVE{KINGHOME, SQUARE(2, HOMERANK), 0, false, true});
}

inline void MAKE(POSITION& AP, const MOVE& AMOVE) {
    const int US = AP.SIDE;
    const int PIECE = AP.BOARD[AMOVE.FROM];
    AP.BOARD[AMOVE.FROM] = 0;
    AP.BOARD[AMOVE.TO] = static_cast<std::int8_t>(AMOVE.PROMOTION != 0 ? US * AMOVE.PROMOTION : PIECE);
    // The pawn taken en passant stands beside the mover, behind the square it skipped.
    if (AMOVE.ENPASSANT) AP.BOARD[AMOVE.TO - 8 * US] = 0;
    if (AMOVE.CASTLE) {
        const bool KINGSIDE = FILEOF(AMOVE.TO) == 6;
        const int RANKBASE = AMOVE.TO - FILEOF(AMOVE.TO);
        AP.BOARD[RANKBASE + (KINGSIDE ? 7 : 0)] = 0;
        AP.BOARD[RANKBASE + (KINGSIDE ? 5 : 3)] = static_cast<std::int8_t>(US * ROOK);
    }
    const bool DOUBLESTEP = PIECE == US * PAWN && std::abs(RANKOF(AMOVE.TO) - RANKOF(AMOVE.FROM)) == 2;
    AP.EP = DOUBLESTEP ? (AMOVE.FROM + AMOVE.TO) / 2 : -1;
    TOUCH(AP, AMOVE.FROM);
    TOUCH(AP, AMOVE.TO);
    AP.SIDE = -US;
}

// Whether the mover's king stands unattacked after AMOVE.
inline bool KEEPSKINGSAFE(const POSITION& AP, const MOVE& AMOVE) {
    POSITION AFTER = AP;
    MAKE(AFTER, AMOVE);
    return !ATTACKED(AFTER, KINGSQUARE(AFTER, AP.SIDE), AFTER.SIDE);
}

inline void LEGALMOVES(const POSITION& AP, MOVELIST& AMOVES) {
    MOVELIST ALL;
    PSEUDOMOVES(AP, ALL);
    AMOVES.clear();
    for (const MOVE& M : ALL)
        if (KEEPSKINGSAFE(AP, M)) AMOVES.push_back(M);
}

// ---- Move texts -------------------------------------------------------------------

// The square a text names at AAT, else -1.
inline int SQUAREIN(std::string_view ATEXT, std::size_t AAT) {
    if (ATEXT.size() < AAT + 2) return -1;
    const char F = ATEXT[AAT], R = ATEXT[AAT + 1];
    if (F < 'a' || F > 'h' || R < '1' || R > '8') return -1;
    return SQUARE(F - 'a', R - '1');
}

inline std::string SQUARETEXT(int ASQUARE) {
    return {static_cast<char>('a' + FILEOF(ASQUARE)), static_cast<char>('1' + RANKOF(ASQUARE))};
}

// From- and to-square, and a letter for a promotion.
inline std::string MOVETEXT(const MOVE& AMOVE) {
    std::string TEXT = SQUARETEXT(AMOVE.FROM) + SQUARETEXT(AMOVE.TO);
    if (AMOVE.PROMOTION != 0) TEXT += "?rbnq"[AMOVE.PROMOTION - 1];
    return TEXT;
}

// What move input does with a text.
struct DECISION {
    bool PLAYED = false;
    MOVE PLAYS;            // when played
    bool CHECKED = false;  // refused as a move that leaves the mover's king attacked
    int KINGAFTER = -1;    // the king's square after that move
};

// APSEUDO holds the PSEUDOMOVES of AP.
inline DECISION DECIDE(const POSITION& AP, const MOVELIST& APSEUDO, std::string_view ATEXT) {
    DECISION D;
    const int FROM = SQUAREIN(ATEXT, 0), TO = SQUAREIN(ATEXT, 2);
    if (ATEXT.size() < 4 || FROM < 0 || TO < 0) return D;
    int WANTED = QUEEN;
    if (ATEXT.size() >= 5) {
        if (ATEXT[4] == 'n') WANTED = KNIGHT;
        if (ATEXT[4] == 'b') WANTED = BISHOP;
        if (ATEXT[4] == 'r') WANTED = ROOK;
    }
    for (const MOVE& M : APSEUDO) {
        if (M.FROM != FROM || M.TO != TO || (M.PROMOTION != 0 && M.PROMOTION != WANTED)) continue;
        if (KEEPSKINGSAFE(AP, M)) {
            D.PLAYED = true;
            D.PLAYS = M;
        } else {
            POSITION AFTER = AP;
            MAKE(AFTER, M);
            D.CHECKED = true;
            D.KINGAFTER = KINGSQUARE(AFTER, AP.SIDE);
        }
        return D;
    }
    return D;
}

// ---- Perft, to hold the model itself to the published counts ---------------------

inline unsigned long long PERFT(const POSITION& AP, int ADEPTH) {
    if (ADEPTH == 0) return 1;
    MOVELIST MOVES;
    LEGALMOVES(AP, MOVES);
    if (ADEPTH == 1) return MOVES.size();
    unsigned long long LEAVES = 0;
    for (const MOVE& M : MOVES) {
        POSITION NEXT = AP;
        MAKE(NEXT, M);
        LEAVES += PERFT(NEXT, ADEPTH - 1);
    }
    return LEAVES;
}

// The placement, side, castling and en-passant fields of a FEN text; a
// castling right it lacks becomes a touch on that rook's home square.
// Returns false for a text it cannot read.
inline bool FROMFEN(std::string_view AFEN, POSITION& AP) {
    AP = POSITION();
    std::size_t AT = 0;
    int ROW = 7, COLUMN = 0;
    for (; AT < AFEN.size() && AFEN[AT] != ' '; AT++) {
        const char C = AFEN[AT];
        if (C == '/') {
            ROW--;
            COLUMN = 0;
        } else if (C >= '1' && C <= '8') {
            COLUMN += C - '0';
        } else {
            // Upper case white, lower case black; the kinds in the engine's order.
            const std::size_t KINDAT = std::string_view("prbnqk").find(static_cast<char>(C | 0x20));
            if (KINDAT == std::string_view::npos || !ONBOARD(COLUMN, ROW)) return false;
            const int KIND = static_cast<int>(KINDAT) + 1;
            AP.BOARD[SQUARE(COLUMN++, ROW)] = static_cast<std::int8_t>((C & 0x20) != 0 ? -KIND : KIND);
        }
    }
    if (AFEN.substr(AT, 3) != " w " && AFEN.substr(AT, 3) != " b ") return false;
    AP.SIDE = AFEN[AT + 1] == 'w' ? 1 : -1;
    AT += 3;
    const std::size_t RIGHTSEND = AFEN.find(' ', AT);
    const std::string_view RIGHTS = AFEN.substr(AT, RIGHTSEND - AT);
    const struct {
        char LETTER;
        int SQUARE;
    } ROOKS[4] = {{'K', 7}, {'Q', 0}, {'k', 63}, {'q', 56}};
    for (const auto& R : ROOKS)
        if (RIGHTS.find(R.LETTER) == std::string_view::npos) TOUCH(AP, R.SQUARE);
    if (RIGHTSEND == std::string_view::npos) return true;
    AP.EP = SQUAREIN(AFEN, RIGHTSEND + 1);
    return true;
}

}  // namespace REFERENCE
