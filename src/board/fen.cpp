#include "board/fen.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

#include "board/pieces.h"
#include "board/state.h"

namespace {

int PIECECODE(char ALETTER) {
    switch (std::tolower(static_cast<unsigned char>(ALETTER))) {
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
std::int16_t SQUAREOF(std::string_view ATEXT) {
    if (ATEXT.size() != 2 || ATEXT[0] < 'a' || ATEXT[0] > 'h' || ATEXT[1] < '1' || ATEXT[1] > '8') return 0;
    return static_cast<std::int16_t>(RANKSTEP * (ATEXT[1] - '1') + (ATEXT[0] - 'a') + A1);
}

}  // namespace

bool SETPOSITION(std::string_view AFEN) {
    std::istringstream FIELDS{std::string(AFEN)};
    std::string PLACEMENT, SIDE, RIGHTS = "-", EP = "-";
    if (!(FIELDS >> PLACEMENT >> SIDE)) return false;
    FIELDS >> RIGHTS >> EP;

    INITIALIZE();
    for (int S = 0; S <= 119; S++) BOARD(S) = BORDER;
    for (int LRANK = 1; LRANK <= 8; LRANK++)
        for (int LFILE = 1; LFILE <= 8; LFILE++) BOARD(10 * (LRANK + 1) + LFILE) = EMPTY;

    int LRANK = 8, LFILE = 1;
    int WHITEMATERIAL = 0, BLACKMATERIAL = 0, TOTAL = 0;
    bool WHITEKING = false, BLACKKING = false;
    for (char C : PLACEMENT) {
        if (C == '/') {
            if (LFILE != 9 || LRANK == 1) return false;
            LRANK--;
            LFILE = 1;
        } else if (C >= '1' && C <= '8') {
            LFILE += C - '0';
            if (LFILE > 9) return false;
        } else {
            const int KIND = PIECECODE(C);
            if (KIND == 0 || LFILE > 8) return false;
            const bool WHITE = std::isupper(static_cast<unsigned char>(C)) != 0;
            const int SQUARE = 10 * (LRANK + 1) + LFILE;
            BOARD(SQUARE) = static_cast<std::int16_t>(WHITE ? KIND : -KIND);
            (WHITE ? WHITEMATERIAL : BLACKMATERIAL) += PIECEMATERIAL(KIND);
            if (KIND != PAWN && KIND != KING) TOTAL += PIECEMATERIAL(KIND);
            if (KIND == KING) {
                if (WHITE) {
                    WKING = static_cast<std::int16_t>(SQUARE);
                    WHITEKING = true;
                } else {
                    BKING = static_cast<std::int16_t>(SQUARE);
                    BLACKKING = true;
                }
            }
            LFILE++;
        }
    }
    if (LRANK != 1 || LFILE != 9 || !WHITEKING || !BLACKKING) return false;
    if (SIDE != "w" && SIDE != "b") return false;
    SIDETOMOVE = SIDE == "w" ? 1 : -1;

    if (RIGHTS.find('K') == std::string::npos) MOVECONTROL(H1) = 1;
    if (RIGHTS.find('Q') == std::string::npos) MOVECONTROL(A1) = 1;
    if (RIGHTS.find('k') == std::string::npos) MOVECONTROL(H8) = 1;
    if (RIGHTS.find('q') == std::string::npos) MOVECONTROL(A8) = 1;

    EPFIELD(0) = EP == "-" ? 0 : SQUAREOF(EP);
    MATERIALBALANCE(0) = static_cast<std::int16_t>(SIDETOMOVE * (WHITEMATERIAL - BLACKMATERIAL));
    MATERIALTOTAL(0) = static_cast<std::int16_t>(TOTAL);
    INITPIECES();
    return true;
}
