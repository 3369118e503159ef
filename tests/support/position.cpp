#include "support/position.h"

#include <cctype>
#include <cstdint>
#include <sstream>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/pieces.h"
#include "board/state.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"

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

    if (RIGHTS.find('K') == std::string::npos) MOVECONTROL(28) = 1;
    if (RIGHTS.find('Q') == std::string::npos) MOVECONTROL(21) = 1;
    if (RIGHTS.find('k') == std::string::npos) MOVECONTROL(98) = 1;
    if (RIGHTS.find('q') == std::string::npos) MOVECONTROL(91) = 1;

    EPFIELD(0) = EP == "-" ? 0 : FIELDNUMBER(EP);
    MATERIALBALANCE(0) = static_cast<std::int16_t>(SIDETOMOVE * (WHITEMATERIAL - BLACKMATERIAL));
    MATERIALTOTAL(0) = static_cast<std::int16_t>(TOTAL);
    INITPIECES();
    return true;
}

bool PLAYMOVES(std::string_view AMOVES) {
    std::istringstream WORDS{std::string(AMOVES)};
    std::string MOVE;
    while (WORDS >> MOVE) {
        if (INPUTMOVE(MOVE) != 1) return false;
        INITGAMETREE();
    }
    return true;
}

void CLEARSEARCHMEMORY() {
    MVAR = {};
    KILLERTAB = {};
    MOBILITY = {};
}

bool DESCEND(std::string_view AMOVES) {
    std::istringstream WORDS{std::string(AMOVES)};
    std::string TEXT;
    while (WORDS >> TEXT) {
        GENERATEMOVES(1);
        int SLOT = STACKLIMIT(DEPTH);
        while (SLOT < STACKLIMIT(DEPTH + 1) && MOVETEXT(SLOT) != TEXT) SLOT++;
        if (SLOT == STACKLIMIT(DEPTH + 1)) return false;
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
    }
    return true;
}

unsigned long long PERFT(int ADEPTH) {
    if (ADEPTH == 0) return 1;
    GENERATEMOVES(1);
    unsigned long long COUNT = 0;
    const int FIRST = STACKLIMIT(DEPTH), LAST = STACKLIMIT(DEPTH + 1) - 1;
    for (int SLOT = FIRST; SLOT <= LAST; SLOT++) {
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
        // Legal when the mover's king is not attacked afterwards.
        const bool LEGAL = SIDETOMOVE == -1 ? ATTACKINGFIELD(WKING, -1) == 0 : ATTACKINGFIELD(BKING, 1) == 0;
        if (LEGAL) COUNT += PERFT(ADEPTH - 1);
        TAKEBACKMOVE(static_cast<std::int16_t>(SLOT));
    }
    return COUNT;
}

std::string MOVETEXT(int ASLOT) {
    const MOVETYPE& MOVE = MOVESTACK(ASLOT);
    std::string TEXT = FIELDNOTATION(MOVE.FROMFIELD) + FIELDNOTATION(MOVE.TOFIELD);
    if (MOVE.PROMOTEDPIECE != 0)
        TEXT += static_cast<char>(std::tolower(static_cast<unsigned char>(FIGSYMBOL(MOVE.PROMOTEDPIECE))));
    return TEXT;
}
