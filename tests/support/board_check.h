// Test-only checks of the board against its derived state and snapshots of
// the game state for take-back comparisons; with them RUNINCHILD, for code
// that ends the program. Header-only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/game.h"
#include "board/movestack.h"
#include "board/state.h"
#include "support/child_process.h"
#include "support/oracle.h"
#include "support/position.h"

// INITIALIZE on top of a wiped ordering memory and scratch per-ply tables, so
// that a test does not inherit killers or a main line from the one before.
inline void FRESHGAME() {
    CLEARSEARCHMEMORY();
    for (int R = 0; R <= MAXPLY; R++) {
        TOFIELD(R) = 0;
        EPFIELD(R) = 0;
        MATERIALBALANCE(R) = 0;
        MATERIALTOTAL(R) = 0;
        STACKLIMIT(R) = 0;
    }
    INDEX = 0;
    INITIALIZE();
}

// Moves the position set up at ply 0 up to ply ALEVEL, with arbitrary values
// in the entries of the plies below, so that a move that writes any of them
// is caught. Its move list then starts at slot 10 x ALEVEL.
inline void LIFTTOPLY(int ALEVEL) {
    const std::int16_t EP = EPFIELD(0), BALANCE = MATERIALBALANCE(0), TOTAL = MATERIALTOTAL(0);
    for (int P = 0; P < ALEVEL; P++) {
        EPFIELD(P) = static_cast<std::int16_t>(81 + P);
        MATERIALBALANCE(P) = static_cast<std::int16_t>(-700 - P);
        MATERIALTOTAL(P) = static_cast<std::int16_t>(3100 + P);
        TOFIELD(P) = static_cast<std::int16_t>(P == 0 ? 0 : 40 + P);
        MOBILITY(P) = static_cast<std::int16_t>(7 + P);
        STACKLIMIT(P) = static_cast<std::int16_t>(10 * P);
    }
    EPFIELD(ALEVEL) = EP;
    MATERIALBALANCE(ALEVEL) = BALANCE;
    MATERIALTOTAL(ALEVEL) = TOTAL;
    TOFIELD(ALEVEL) = 62;
    STACKLIMIT(ALEVEL) = static_cast<std::int16_t>(10 * ALEVEL);
    DEPTH = static_cast<std::int16_t>(ALEVEL);
}

inline bool ISPLAYINGSQUARE(int ASQUARE) {
    return ASQUARE >= 21 && ASQUARE <= 98 && ASQUARE % 10 >= 1 && ASQUARE % 10 <= 8;
}

// The FEN placement field of the position on BOARD.
inline std::string BOARDPLACEMENT() {
    static const char LETTERS[] = ".prbnqk";
    std::string TEXT;
    for (int LRANK = 8; LRANK >= 1; LRANK--) {
        int EMPTIES = 0;
        for (int LFILE = 1; LFILE <= 8; LFILE++) {
            const int PIECE = BOARD(10 * (LRANK + 1) + LFILE);
            if (PIECE == 0) {
                EMPTIES++;
                continue;
            }
            if (EMPTIES > 0) TEXT += static_cast<char>('0' + EMPTIES);
            EMPTIES = 0;
            const int KIND = PIECE < 0 ? -PIECE : PIECE;
            if (KIND > 6)
                TEXT += '?';
            else
                TEXT += static_cast<char>(PIECE > 0 ? LETTERS[KIND] - 'a' + 'A' : LETTERS[KIND]);
        }
        if (EMPTIES > 0) TEXT += static_cast<char>('0' + EMPTIES);
        if (LRANK > 1) TEXT += '/';
    }
    return TEXT;
}

// Recounts from the board what the engine keeps incrementally and returns a
// description of every disagreement; empty when all agree. Cheap enough to
// call at every node of a perft.
inline std::string CHECKDERIVEDSTATE() {
    std::string PROBLEMS;
    auto NOTE = [&PROBLEMS](const std::string& ATEXT) { PROBLEMS += ATEXT + "; "; };
    int WHITEMATERIAL = 0, BLACKMATERIAL = 0, TOTAL = 0, WHITEKINGS = 0, BLACKKINGS = 0;
    for (int S = 0; S <= 119; S++) {
        const int PIECE = BOARD(S);
        if (!ISPLAYINGSQUARE(S)) {
            if (PIECE != BORDER) NOTE("border square " + std::to_string(S) + " holds " + std::to_string(PIECE));
            if (S <= 98 && MOVECONTROL(S) != 0) NOTE("MOVECONTROL(" + std::to_string(S) + ") is not 0");
            continue;
        }
        const int KIND = PIECE < 0 ? -PIECE : PIECE;
        if (KIND > KING) {
            NOTE("square " + std::to_string(S) + " holds " + std::to_string(PIECE));
            continue;
        }
        (PIECE > 0 ? WHITEMATERIAL : BLACKMATERIAL) += PIECEMATERIAL(KIND);
        if (KIND != PAWN && KIND != KING) TOTAL += PIECEMATERIAL(KIND);
        if (PIECE == KING) WHITEKINGS++;
        if (PIECE == -KING) BLACKKINGS++;
    }
    if (WHITEKINGS != 1 || BLACKKINGS != 1)
        NOTE("king count " + std::to_string(WHITEKINGS) + "/" + std::to_string(BLACKKINGS));
    if (BOARD(WKING) != KING) NOTE("WKING " + std::to_string(WKING) + " holds no white king");
    if (BOARD(BKING) != -KING) NOTE("BKING " + std::to_string(BKING) + " holds no black king");
    if (SIDETOMOVE != 1 && SIDETOMOVE != -1) NOTE("SIDETOMOVE " + std::to_string(SIDETOMOVE));
    const int BALANCE = SIDETOMOVE * (WHITEMATERIAL - BLACKMATERIAL);
    if (MATERIALBALANCE(DEPTH) != BALANCE)
        NOTE("MATERIALBALANCE " + std::to_string(MATERIALBALANCE(DEPTH)) + ", recounted " + std::to_string(BALANCE));
    if (MATERIALTOTAL(DEPTH) != TOTAL)
        NOTE("MATERIALTOTAL " + std::to_string(MATERIALTOTAL(DEPTH)) + ", recounted " + std::to_string(TOTAL));
    // An en-passant square is the empty square just skipped by the opponent's
    // double step: the pawn one rank beyond it, its start square empty.
    const int E = EPFIELD(DEPTH);
    if (E != 0) {
        const int TOWARDPAWN = SIDETOMOVE == 1 ? -10 : 10;
        const bool RANKOK = SIDETOMOVE == 1 ? (E >= 71 && E <= 78) : (E >= 41 && E <= 48);
        if (!RANKOK || BOARD(E) != EMPTY || BOARD(E + TOWARDPAWN) != -SIDETOMOVE * PAWN ||
            BOARD(E - TOWARDPAWN) != EMPTY)
            NOTE("EPFIELD " + std::to_string(E) + " names no square just skipped");
    }
    PROBLEMS += PIECESETPROBLEMS();
    return PROBLEMS;
}

// The state that a move made and taken back must leave as it was: the board,
// kings, counts, castling flags, side, depth and the per-ply entries up to
// DEPTH (those above it are dead and not recorded).
struct GAMESNAPSHOT {
    std::array<std::int16_t, 120> BOARDCOPY{};
    std::array<std::int16_t, 99> MOVECONTROLCOPY{};
    std::array<std::int16_t, 3> CASTLINGCOPY{};
    std::int16_t WKINGCOPY = 0, BKINGCOPY = 0, SIDECOPY = 0, DEPTHCOPY = 0;
    std::array<std::array<std::int16_t, MAXPLY + 1>, 6>
        PLIES{};  // EPFIELD, balance, total, TOFIELD, MOBILITY, STACKLIMIT
    bool operator==(const GAMESNAPSHOT&) const = default;
};

inline const char* const PLYTABLENAMES[6] = {"EPFIELD", "MATERIALBALANCE", "MATERIALTOTAL",
                                             "TOFIELD", "MOBILITY",        "STACKLIMIT"};

inline GAMESNAPSHOT TAKESNAPSHOT() {
    GAMESNAPSHOT SNAP;
    for (int S = 0; S <= 119; S++) SNAP.BOARDCOPY[S] = BOARD(S);
    for (int S = 0; S <= 98; S++) SNAP.MOVECONTROLCOPY[S] = MOVECONTROL(S);
    for (int I = 0; I <= 2; I++) SNAP.CASTLINGCOPY[I] = CASTLING(I);
    SNAP.WKINGCOPY = WKING;
    SNAP.BKINGCOPY = BKING;
    SNAP.SIDECOPY = SIDETOMOVE;
    SNAP.DEPTHCOPY = DEPTH;
    PLYTABLE* const TABLES[6] = {&EPFIELD, &MATERIALBALANCE, &MATERIALTOTAL, &TOFIELD, &MOBILITY, &STACKLIMIT};
    for (int T = 0; T < 6; T++)
        for (int D = 0; D <= DEPTH && D <= MAXPLY; D++) SNAP.PLIES[T][D] = (*TABLES[T])(D);
    return SNAP;
}

// "NAME(I)", built by appending: GCC 12 warns falsely about chains of
// string concatenation in the 32-bit build.
inline std::string ENTRYNAME(const char* ANAME, int AINDEX) {
    std::string TEXT = ANAME;
    TEXT += '(';
    TEXT += std::to_string(AINDEX);
    TEXT += ')';
    return TEXT;
}

// The first differences between two snapshots, for failure messages.
inline std::string DESCRIBEDIFFERENCE(const GAMESNAPSHOT& ABEFORE, const GAMESNAPSHOT& AAFTER) {
    std::string TEXT;
    int SHOWN = 0;
    auto NOTE = [&](const std::string& AWHAT, int AOLD, int ANEW) {
        if (AOLD == ANEW || SHOWN++ >= 8) return;
        TEXT += AWHAT;
        TEXT += ": ";
        TEXT += std::to_string(AOLD);
        TEXT += " -> ";
        TEXT += std::to_string(ANEW);
        TEXT += "; ";
    };
    for (int S = 0; S <= 119; S++) NOTE(ENTRYNAME("BOARD", S), ABEFORE.BOARDCOPY[S], AAFTER.BOARDCOPY[S]);
    for (int S = 0; S <= 98; S++)
        NOTE(ENTRYNAME("MOVECONTROL", S), ABEFORE.MOVECONTROLCOPY[S], AAFTER.MOVECONTROLCOPY[S]);
    for (int I = 0; I <= 2; I++) NOTE(ENTRYNAME("CASTLING", I), ABEFORE.CASTLINGCOPY[I], AAFTER.CASTLINGCOPY[I]);
    NOTE("WKING", ABEFORE.WKINGCOPY, AAFTER.WKINGCOPY);
    NOTE("BKING", ABEFORE.BKINGCOPY, AAFTER.BKINGCOPY);
    NOTE("SIDETOMOVE", ABEFORE.SIDECOPY, AAFTER.SIDECOPY);
    NOTE("DEPTH", ABEFORE.DEPTHCOPY, AAFTER.DEPTHCOPY);
    for (int T = 0; T < 6; T++)
        for (int D = 0; D <= MAXPLY; D++)
            NOTE(ENTRYNAME(PLYTABLENAMES[T], D), ABEFORE.PLIES[T][D], AAFTER.PLIES[T][D]);
    return TEXT;
}

// The move texts of the list of ply DEPTH, in slot order.
inline std::vector<std::string> LISTTEXTS() {
    std::vector<std::string> TEXTS;
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLIMIT(DEPTH + 1) - 1; SLOT++) TEXTS.push_back(MOVETEXT(SLOT));
    return TEXTS;
}

// The slot of the move with this text in the list of ply DEPTH, -1 if none.
inline int FINDSLOT(std::string_view ATEXT) {
    for (int SLOT = STACKLIMIT(DEPTH); SLOT <= STACKLIMIT(DEPTH + 1) - 1; SLOT++)
        if (MOVETEXT(SLOT) == ATEXT) return SLOT;
    return -1;
}
