#include "board/fen.h"

#include <cstdint>
#include <vector>

#include "board/game.h"
#include "board/pieces.h"
#include "board/state.h"

namespace {

// A FEN as read, before any of it reaches the engine's state.
struct FENTYPE {
    PIECETYPE SQUARES[120];  // piece codes of the 10 x 12 board, the border included
    SIDETYPE SIDE;
    SQUARETYPE WHITEKING, BLACKKING;
    bool RIGHTS[4];       // K Q k q; none without a castling field
    SQUARETYPE EPSQUARE;  // 0 for "-"
    int FIELDS;           // how many fields the text had
};

enum RIGHTINDEX { WHITESHORT, WHITELONG, BLACKSHORT, BLACKLONG };

int PIECECODE(char ALETTER) {
    switch (ALETTER) {
        case 'p': return PAWN;
        case 'r': return ROOK;
        case 'b': return BISHOP;
        case 'n': return KNIGHT;
        case 'q': return QUEEN;
        case 'k': return KING;
        default: return 0;
    }
}

// The square of a text such as "e3", 0 when it names none.
SQUARETYPE SQUAREOF(std::string_view ATEXT) {
    if (ATEXT.size() != 2 || ATEXT[0] < 'a' || ATEXT[0] > 'h' || ATEXT[1] < '1' || ATEXT[1] > '8') return 0;
    return static_cast<SQUARETYPE>(RANKSTEP * (ATEXT[1] - '1') + (ATEXT[0] - 'a') + A1);
}

// The blank-separated fields of a text; tabs count as blanks.
std::vector<std::string_view> FIELDSOF(std::string_view ATEXT) {
    std::vector<std::string_view> FIELDS;
    std::size_t I = 0;
    while (I < ATEXT.size()) {
        if (ATEXT[I] == ' ' || ATEXT[I] == '\t') {
            I++;
            continue;
        }
        std::size_t END = I;
        while (END < ATEXT.size() && ATEXT[END] != ' ' && ATEXT[END] != '\t') END++;
        FIELDS.push_back(ATEXT.substr(I, END - I));
        I = END;
    }
    return FIELDS;
}

bool ISCOUNT(std::string_view ATEXT) {
    if (ATEXT.empty() || ATEXT.size() > 9) return false;
    for (char C : ATEXT)
        if (C < '0' || C > '9') return false;
    return true;
}

// Reads the form of a FEN: the placement of eight ranks of eight squares,
// one king a side, the side to move, and where present the castling field,
// the en-passant square and the two move counters. Returns the fault, or
// an empty text when the form is sound.
std::string READFEN(std::string_view AFEN, FENTYPE& AREAD) {
    const std::vector<std::string_view> FIELDS = FIELDSOF(AFEN);
    AREAD = {};
    AREAD.FIELDS = static_cast<int>(FIELDS.size());
    if (FIELDS.size() < 2) return "a FEN needs at least the placement and the side to move";
    if (FIELDS.size() > 6) return "a FEN has at most six fields";

    for (int S = 0; S <= 119; S++) AREAD.SQUARES[S] = BORDER;
    int LRANK = 8, LFILE = 1, WHITEKINGS = 0, BLACKKINGS = 0;
    for (char C : FIELDS[0]) {
        if (C == '/') {
            if (LFILE != 9) return "rank " + std::to_string(LRANK) + " of the placement does not hold 8 squares";
            if (LRANK == 1) return "the placement has more than 8 ranks";
            LRANK--;
            LFILE = 1;
        } else if (C >= '1' && C <= '8') {
            for (int K = 0; K < C - '0'; K++) {
                if (LFILE > 8) return "rank " + std::to_string(LRANK) + " of the placement holds more than 8 squares";
                AREAD.SQUARES[RANKSTEP * (LRANK + 1) + LFILE++] = EMPTY;
            }
        } else {
            const bool WHITE = C >= 'A' && C <= 'Z';
            const int KIND = PIECECODE(WHITE ? static_cast<char>(C - 'A' + 'a') : C);
            if (KIND == 0) return "the placement holds a character that names no piece";
            if (LFILE > 8) return "rank " + std::to_string(LRANK) + " of the placement holds more than 8 squares";
            const int SQUARE = RANKSTEP * (LRANK + 1) + LFILE++;
            AREAD.SQUARES[SQUARE] = static_cast<std::int16_t>(WHITE ? KIND : -KIND);
            if (KIND == KING) {
                (WHITE ? WHITEKINGS : BLACKKINGS)++;
                (WHITE ? AREAD.WHITEKING : AREAD.BLACKKING) = static_cast<std::int16_t>(SQUARE);
            }
        }
    }
    if (LFILE != 9) return "rank " + std::to_string(LRANK) + " of the placement does not hold 8 squares";
    if (LRANK != 1) return "the placement has fewer than 8 ranks";
    if (WHITEKINGS != 1) return "white has " + std::to_string(WHITEKINGS) + " kings, not one";
    if (BLACKKINGS != 1) return "black has " + std::to_string(BLACKKINGS) + " kings, not one";

    if (FIELDS[1] != "w" && FIELDS[1] != "b") return "the side to move is neither w nor b";
    AREAD.SIDE = FIELDS[1] == "w" ? 1 : -1;

    if (FIELDS.size() >= 3) {
        if (FIELDS[2] != "-") {
            for (char C : FIELDS[2]) {
                const std::string_view LETTERS = "KQkq";
                const std::size_t RIGHT = LETTERS.find(C);
                if (RIGHT == std::string_view::npos) return "the castling field holds a letter other than K, Q, k, q";
                if (AREAD.RIGHTS[RIGHT]) return "the castling field names a right twice";
                AREAD.RIGHTS[RIGHT] = true;
            }
        }
    }
    if (FIELDS.size() >= 4 && FIELDS[3] != "-") {
        AREAD.EPSQUARE = SQUAREOF(FIELDS[3]);
        if (AREAD.EPSQUARE == 0) return "the en-passant field names no square";
    }
    if (FIELDS.size() >= 5 && !ISCOUNT(FIELDS[4])) return "the halfmove clock is not a number";
    if (FIELDS.size() >= 6 && !ISCOUNT(FIELDS[5])) return "the move number is not a number";
    return "";
}

// The rules a position must keep to be played from, beyond its form. The
// first square each side's pieces could attack from is found by walking
// the board's own directions.
bool ATTACKED(const FENTYPE& AREAD, int AFIELD, int ASIDE) {
    const PIECETYPE* B = AREAD.SQUARES;
    // A pawn of ASIDE attacks diagonally forwards, so it stands diagonally behind.
    if (B[AFIELD - ASIDE * 9] == PAWN * ASIDE || B[AFIELD - ASIDE * 11] == PAWN * ASIDE) return true;
    for (int K = 8; K <= 15; K++)
        if (B[AFIELD + OFFSET(K)] == KNIGHT * ASIDE) return true;
    for (int K = 0; K <= 7; K++) {
        const int STEP = OFFSET(K);
        const int SLIDER = K <= 3 ? BISHOP : ROOK;
        if (B[AFIELD + STEP] == KING * ASIDE) return true;
        int SQUARE = AFIELD + STEP;
        while (B[SQUARE] == EMPTY) SQUARE += STEP;
        if (B[SQUARE] == SLIDER * ASIDE || B[SQUARE] == QUEEN * ASIDE) return true;
    }
    return false;
}

std::string RULEFAULT(const FENTYPE& AREAD) {
    const char* SIDENAME[3] = {"black", "", "white"};
    if (AREAD.FIELDS < 4) return "a FEN needs the castling and en-passant fields too";
    for (int SIDE : {1, -1}) {
        int PIECES = 0, PAWNCOUNT = 0;
        for (int S = A1; S <= H8; S++) {
            const std::int16_t PIECE = AREAD.SQUARES[S];
            if (PIECE == BORDER || PIECE == EMPTY || (PIECE > 0) != (SIDE == 1)) continue;
            PIECES++;
            if (PIECE == PAWN * SIDE) PAWNCOUNT++;
        }
        if (PIECES > 16) return std::string(SIDENAME[SIDE + 1]) + " has more than 16 pieces";
        if (PAWNCOUNT > 8) return std::string(SIDENAME[SIDE + 1]) + " has more than 8 pawns";
    }
    for (int F = 0; F < 8; F++)
        if (AREAD.SQUARES[A1 + F] == PAWN || AREAD.SQUARES[A1 + F] == -PAWN || AREAD.SQUARES[A8 + F] == PAWN ||
            AREAD.SQUARES[A8 + F] == -PAWN)
            return "a pawn stands on the first or last rank";
    const int WAITING = -AREAD.SIDE;
    if (ATTACKED(AREAD, WAITING == 1 ? AREAD.WHITEKING : AREAD.BLACKKING, AREAD.SIDE))
        return std::string("the side not to move (") + SIDENAME[WAITING + 1] + ") is in check";

    // A right needs its king and rook on their home squares.
    struct RIGHTNEED {
        RIGHTINDEX RIGHT;
        int KINGSQUARE, ROOKSQUARE, SIDE;
        const char* LETTER;
    };
    for (const RIGHTNEED& NEED : {RIGHTNEED{WHITESHORT, E1, H1, 1, "K"}, RIGHTNEED{WHITELONG, E1, A1, 1, "Q"},
                                  RIGHTNEED{BLACKSHORT, E8, H8, -1, "k"}, RIGHTNEED{BLACKLONG, E8, A8, -1, "q"}})
        if (AREAD.RIGHTS[NEED.RIGHT] &&
            (AREAD.SQUARES[NEED.KINGSQUARE] != KING * NEED.SIDE || AREAD.SQUARES[NEED.ROOKSQUARE] != ROOK * NEED.SIDE))
            return std::string("castling right ") + NEED.LETTER + " without its king and rook at home";

    // The square a pawn of the side not to move has just skipped: on the
    // third rank from that side, empty, with the pawn in front of it and its
    // starting square empty.
    if (AREAD.EPSQUARE != 0) {
        const int E = AREAD.EPSQUARE;
        const int RANK = E / RANKSTEP - 1;
        const int AHEAD = WAITING * RANKSTEP;
        if (RANK != (WAITING == 1 ? 3 : 6) || AREAD.SQUARES[E] != EMPTY || AREAD.SQUARES[E - AHEAD] != EMPTY ||
            AREAD.SQUARES[E + AHEAD] != PAWN * WAITING)
            return "the en-passant square is not behind a pawn that has just stepped two squares";
    }
    return "";
}

// Writes a read FEN to the engine's state, with the castling rights as move
// counts on the rooks' home squares.
void PUTPOSITION(const FENTYPE& AREAD) {
    INITIALIZE();
    int WHITEMATERIAL = 0, BLACKMATERIAL = 0, TOTAL = 0;
    for (int S = 0; S <= 119; S++) {
        const std::int16_t PIECE = AREAD.SQUARES[S];
        BOARD(S) = PIECE;
        if (PIECE == BORDER || PIECE == EMPTY) continue;
        const int KIND = PIECE > 0 ? PIECE : -PIECE;
        (PIECE > 0 ? WHITEMATERIAL : BLACKMATERIAL) += PIECEMATERIAL(KIND);
        if (KIND != PAWN && KIND != KING) TOTAL += PIECEMATERIAL(KIND);
    }
    WKING = AREAD.WHITEKING;
    BKING = AREAD.BLACKKING;
    SIDETOMOVE = AREAD.SIDE;

    if (!AREAD.RIGHTS[WHITESHORT]) MOVECONTROL(H1) = 1;
    if (!AREAD.RIGHTS[WHITELONG]) MOVECONTROL(A1) = 1;
    if (!AREAD.RIGHTS[BLACKSHORT]) MOVECONTROL(H8) = 1;
    if (!AREAD.RIGHTS[BLACKLONG]) MOVECONTROL(A8) = 1;

    EPFIELD(0) = AREAD.EPSQUARE;
    MATERIALBALANCE(0) = static_cast<std::int16_t>(SIDETOMOVE * (WHITEMATERIAL - BLACKMATERIAL));
    MATERIALTOTAL(0) = static_cast<std::int16_t>(TOTAL);
    INITPIECES();
}

}  // namespace

bool SETPOSITION(std::string_view AFEN) {
    FENTYPE READ;
    if (!READFEN(AFEN, READ).empty()) return false;
    PUTPOSITION(READ);
    return true;
}

std::string FENFAULT(std::string_view AFEN) {
    FENTYPE READ;
    std::string FAULT = READFEN(AFEN, READ);
    if (FAULT.empty()) FAULT = RULEFAULT(READ);
    return FAULT;
}

bool SETGAMEPOSITION(std::string_view AFEN) {
    FENTYPE READ;
    if (!READFEN(AFEN, READ).empty() || !RULEFAULT(READ).empty()) return false;
    PUTPOSITION(READ);

    for (int SIDE : {1, -1}) {
        const int HOME = HOMERANK(SIDE);
        const int KINGSQUARE = SIDE == 1 ? WKING : BKING;
        // The minor pieces that have left home, or never were there.
        for (int SQUARE : {B1, G1})
            if (BOARD(SQUARE + HOME) != KNIGHT * SIDE) MOVECONTROL(SQUARE + HOME) = 1;
        for (int SQUARE : {C1, F1})
            if (BOARD(SQUARE + HOME) != BISHOP * SIDE) MOVECONTROL(SQUARE + HOME) = 1;
        if (KINGSQUARE != E1 + HOME) MOVECONTROL(E1 + HOME) = 1;
        const bool NORIGHTS = SIDE == 1 ? !READ.RIGHTS[WHITESHORT] && !READ.RIGHTS[WHITELONG]
                                        : !READ.RIGHTS[BLACKSHORT] && !READ.RIGHTS[BLACKLONG];
        const int KINGFILE = KINGSQUARE % RANKSTEP;
        if (NORIGHTS && KINGSQUARE - HOME >= A1 && KINGSQUARE - HOME <= H1 && (KINGFILE <= 3 || KINGFILE >= 7))
            CASTLING(SIDE + 1) = 1;
    }
    return true;
}
