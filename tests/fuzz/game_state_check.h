// Whether the engine's game state is right between two moves of the GUI:
// every figure is recounted from scratch (from the board, and from the
// moves played since the last "new") and compared with what the engine
// keeps. Every check of this kind in the move-input target goes through
// CHECKGAMESTATE, so a table that the engine comes to keep is checked by
// extending that one routine.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "board/state.h"
#include "protocol/commandloop.h"
#include "reference_game.h"
#include "support/oracle.h"

namespace MOVECHECK {

// The step in hand, for the diagnostics: its number in the input (0 before
// the first) and its text.
inline int STEPNUMBER = 0;
inline std::string STEPTEXT;

[[noreturn]] inline void FAULT(const std::string& AWHAT) {
    std::string SHOWN;
    for (const char C : STEPTEXT) {
        char CODE[8];
        std::snprintf(CODE, sizeof CODE, C >= 32 && C < 127 ? "%c" : "\\x%02x", static_cast<unsigned char>(C));
        SHOWN += CODE;
    }
    std::fprintf(stderr, "move-input check, step %d '%s': %.600s\n", STEPNUMBER, SHOWN.c_str(), AWHAT.c_str());
    std::fflush(stderr);
    std::abort();
}

// The engine's square of a reference square.
inline int ENGINESQUARE(int ASQUARE) { return 21 + REFERENCE::FILEOF(ASQUARE) + 10 * REFERENCE::RANKOF(ASQUARE); }

// A move played since the last "new", by its text's squares (for castling
// the king's), and whether it castled.
struct PLAYED {
    int FROM, TO;
    bool CASTLE;
};

struct GAME {
    REFERENCE::POSITION POSITION = REFERENCE::START();
    std::vector<PLAYED> HISTORY;
};

// Reads the tables wholesale, past their range checks: it runs at every step.
inline void CHECKGAMESTATE(const GAME& AGAME) {
    if (DEPTH != 0 && DEPTH != 1) FAULT("DEPTH " + std::to_string(DEPTH));
    if (COMPUTERSIDE != 0) FAULT("COMPUTERSIDE " + std::to_string(COMPUTERSIDE) + " in force mode");

    // The board against the reference, square by square, and the material
    // figures and king squares recounted from it.
    int WHITE = 0, BLACK = 0, TOTAL = 0, WHITEKING = -1, BLACKKING = -1;
    for (int S = 0; S < 64; S++) {
        const int PIECE = BOARD.ENTRY[ENGINESQUARE(S)], KIND = PIECE < 0 ? -PIECE : PIECE;
        if (PIECE != AGAME.POSITION.BOARD[S])
            FAULT("square " + REFERENCE::SQUARETEXT(S) + " holds " + std::to_string(PIECE) + ", not " +
                  std::to_string(AGAME.POSITION.BOARD[S]));
        if (PIECE == 0) continue;
        (PIECE > 0 ? WHITE : BLACK) += PIECEMATERIAL.ENTRY[KIND];
        if (KIND != PAWN && KIND != KING) TOTAL += PIECEMATERIAL.ENTRY[KIND];
        if (PIECE == KING) WHITEKING = ENGINESQUARE(S);
        if (PIECE == -KING) BLACKKING = ENGINESQUARE(S);
    }
    if (WKING != WHITEKING || BKING != BLACKKING)
        FAULT("kings on " + std::to_string(WKING) + " and " + std::to_string(BKING) + ", recounted " +
              std::to_string(WHITEKING) + " and " + std::to_string(BLACKKING));

    // The side to move, from the number of moves played.
    const int SIDE = AGAME.HISTORY.size() % 2 == 0 ? 1 : -1;
    if (SIDETOMOVE != SIDE || AGAME.POSITION.SIDE != SIDE) FAULT("SIDETOMOVE " + std::to_string(SIDETOMOVE));
    if (MATERIALBALANCE(DEPTH) != SIDE * (WHITE - BLACK))
        FAULT("MATERIALBALANCE " + std::to_string(MATERIALBALANCE(DEPTH)) + ", recounted " +
              std::to_string(SIDE * (WHITE - BLACK)));
    if (MATERIALTOTAL(DEPTH) != TOTAL)
        FAULT("MATERIALTOTAL " + std::to_string(MATERIALTOTAL(DEPTH)) + ", recounted " + std::to_string(TOTAL));
    const int EP = AGAME.POSITION.EP < 0 ? 0 : ENGINESQUARE(AGAME.POSITION.EP);
    if (EPFIELD(DEPTH) != EP) FAULT("EPFIELD " + std::to_string(EPFIELD(DEPTH)) + ", not " + std::to_string(EP));

    // The move counts that the castling rights are read from, and the
    // castling flags, recounted from the moves played.
    std::int16_t COUNTS[99] = {};
    std::int16_t CASTLED[3] = {};
    for (std::size_t I = 0; I < AGAME.HISTORY.size(); I++) {
        const PLAYED& M = AGAME.HISTORY[I];
        COUNTS[ENGINESQUARE(M.FROM)]++;
        COUNTS[ENGINESQUARE(M.TO)]++;
        if (M.CASTLE) CASTLED[I % 2 == 0 ? 2 : 0] = 1;
    }
    static_assert(sizeof COUNTS == sizeof MOVECONTROL.ENTRY && sizeof CASTLED == sizeof CASTLING.ENTRY);
    if (std::memcmp(COUNTS, MOVECONTROL.ENTRY, sizeof COUNTS) != 0) {
        for (int S = 0; S <= 98; S++)
            if (MOVECONTROL(S) != COUNTS[S])
                FAULT("MOVECONTROL(" + std::to_string(S) + ") " + std::to_string(MOVECONTROL(S)) + ", recounted " +
                      std::to_string(COUNTS[S]));
    }
    if (std::memcmp(CASTLED, CASTLING.ENTRY, sizeof CASTLED) != 0)
        FAULT("CASTLING " + std::to_string(CASTLING(0)) + " " + std::to_string(CASTLING(1)) + " " +
              std::to_string(CASTLING(2)));

    // No move writes the border.
    static const std::vector<int> BORDERSQUARES = [] {
        std::vector<int> SQUARES;
        for (int S = 0; S <= 119; S++)
            if (S < 21 || S > 98 || S % 10 == 0 || S % 10 == 9) SQUARES.push_back(S);
        return SQUARES;
    }();
    for (const int S : BORDERSQUARES)
        if (BOARD.ENTRY[S] != BORDER)
            FAULT("border square " + std::to_string(S) + " holds " + std::to_string(BOARD.ENTRY[S]));

    // What the engine derives from the board and keeps up to date as it
    // makes and takes back moves: the piece sets and the assessment's pawn
    // and rook counts, against a recount.
    const std::string DERIVED = PIECESETPROBLEMS();
    if (!DERIVED.empty()) FAULT(DERIVED);
}

// What a refused text must leave as it was: the position and everything
// kept about it at the current ply. Copied wholesale, past the range
// checks, since it is taken at every step.
struct POSITIONCOPY {
    std::int16_t SQUARES[120];
    std::int16_t COUNTS[99];
    std::int16_t CASTLED[3];
    std::int16_t WHITEKING, BLACKKING, SIDE, ENGINESIDE, EP, BALANCE, TOTAL;
    bool operator==(const POSITIONCOPY&) const = default;
};

inline POSITIONCOPY COPYPOSITION() {
    POSITIONCOPY C;
    static_assert(sizeof C.SQUARES == sizeof BOARD.ENTRY && sizeof C.COUNTS == sizeof MOVECONTROL.ENTRY &&
                  sizeof C.CASTLED == sizeof CASTLING.ENTRY);
    std::memcpy(C.SQUARES, BOARD.ENTRY, sizeof C.SQUARES);
    std::memcpy(C.COUNTS, MOVECONTROL.ENTRY, sizeof C.COUNTS);
    std::memcpy(C.CASTLED, CASTLING.ENTRY, sizeof C.CASTLED);
    C.WHITEKING = WKING;
    C.BLACKKING = BKING;
    C.SIDE = SIDETOMOVE;
    C.ENGINESIDE = COMPUTERSIDE;
    C.EP = EPFIELD(DEPTH);
    C.BALANCE = MATERIALBALANCE(DEPTH);
    C.TOTAL = MATERIALTOTAL(DEPTH);
    return C;
}

}  // namespace MOVECHECK
