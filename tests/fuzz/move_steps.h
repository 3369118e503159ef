// How the move-input target turns its bytes into steps of a game in force
// mode: each step is "new" or a move text, and most texts name a legal move
// of the position reached so far, so that inputs play long games with
// castling, en passant and promotions. The position is the reference
// game's (reference_game.h), never the engine's, so that the same bytes
// give the same texts with or without the engine: the build comparison
// turns an input into its session without running one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "reference_game.h"

namespace MOVESTEPS {

struct STEP {
    bool NEW = false;
    std::string TEXT;  // the move text when not NEW
};

// The input, read a byte at a time; past its end every byte reads 0.
struct BYTES {
    const std::uint8_t* DATA;
    std::size_t SIZE;
    std::size_t AT = 0;
    bool MORE() const { return AT < SIZE; }
    unsigned NEXT() { return AT < SIZE ? DATA[AT++] : 0u; }
};

// A byte that cannot end a command text: the build comparison writes each
// text as a line of a session, and the command reader ends texts at line
// ends and commas.
inline char TEXTBYTE(unsigned AB) {
    const char C = static_cast<char>(AB);
    return C == '\n' || C == '\r' || C == ',' ? static_cast<char>(AB + 1) : C;
}

// What may follow the four characters of a move: nothing, a promotion
// letter of either case, or more text, which move input ignores.
inline std::string SUFFIX(unsigned AKIND, BYTES& ABYTES) {
    switch (AKIND % 8) {
        case 1: return "q";
        case 2: return "n";
        case 3: return "b";
        case 4: return "r";
        case 5: return "N";
        case 6: return " x";
        case 7: return std::string(1, TEXTBYTE(ABYTES.NEXT()));
        default: return "";
    }
}

// The first move from slot AFROM on (going round) whose legality is ALEGAL,
// or -1; so a byte picks a move without every move being tried.
inline int PICK(const REFERENCE::POSITION& AP, const REFERENCE::MOVELIST& APSEUDO, unsigned AFROM, bool ALEGAL) {
    for (std::size_t I = 0; I < APSEUDO.size(); I++) {
        const std::size_t SLOT = (AFROM + I) % APSEUDO.size();
        if (REFERENCE::KEEPSKINGSAFE(AP, APSEUDO[SLOT]) == ALEGAL) return static_cast<int>(SLOT);
    }
    return -1;
}

// The next step for the position AP, whose PSEUDOMOVES are APSEUDO;
// ABYTES must have more. The first byte says what kind of step:
//   0..5      "new"
//   6..159    a legal move, picked by the next byte
//   160..189  a move by the pieces' rules that leaves the mover's king attacked
//   190..209  a castling, an en-passant capture or a promotion, if there is one
//   210..219  a castling text, legal or not
//   220..239  any two squares
//   240..255  up to 7 bytes of anything but the endings
// A kind that has no move in the position falls back to any two squares.
inline STEP NEXTSTEP(BYTES& ABYTES, const REFERENCE::POSITION& AP, const REFERENCE::MOVELIST& APSEUDO) {
    const unsigned B = ABYTES.NEXT();
    STEP S;
    if (B < 6) {
        S.NEW = true;
        return S;
    }
    if (B < 190) {
        const bool LEGAL = B < 160;
        const int SLOT = PICK(AP, APSEUDO, ABYTES.NEXT(), LEGAL);
        if (SLOT >= 0) {
            const REFERENCE::MOVE& M = APSEUDO[static_cast<std::size_t>(SLOT)];
            S.TEXT = LEGAL ? REFERENCE::SQUARETEXT(M.FROM) + REFERENCE::SQUARETEXT(M.TO) + SUFFIX(B, ABYTES)
                           : REFERENCE::MOVETEXT(M);
            return S;
        }
    } else if (B < 210) {
        // The rare moves, which a pick among all moves would seldom make.
        const unsigned FIRST = ABYTES.NEXT();
        for (std::size_t I = 0; I < APSEUDO.size(); I++) {
            const REFERENCE::MOVE& M = APSEUDO[(FIRST + I) % APSEUDO.size()];
            if ((M.CASTLE || M.ENPASSANT || M.PROMOTION != 0) && REFERENCE::KEEPSKINGSAFE(AP, M)) {
                S.TEXT = REFERENCE::SQUARETEXT(M.FROM) + REFERENCE::SQUARETEXT(M.TO) + SUFFIX(B, ABYTES);
                return S;
            }
        }
    } else if (B < 220) {
        // The king's two squares of a castling of the side to move, which
        // must be refused whenever a condition of castling fails.
        S.TEXT = AP.SIDE == 1 ? (B % 2 == 0 ? "e1g1" : "e1c1") : (B % 2 == 0 ? "e8g8" : "e8c8");
        return S;
    } else if (B >= 240) {
        const unsigned LENGTH = B % 8;
        for (unsigned I = 0; I < LENGTH; I++) S.TEXT += TEXTBYTE(ABYTES.NEXT());
        return S;
    }
    const unsigned FROM = ABYTES.NEXT() % 64, TO = ABYTES.NEXT() % 64;
    S.TEXT = REFERENCE::SQUARETEXT(static_cast<int>(FROM)) + REFERENCE::SQUARETEXT(static_cast<int>(TO)) +
             SUFFIX(B, ABYTES);
    return S;
}

// The whole input as command texts, the game followed in the reference as
// move input plays it ("new" included).
inline std::vector<STEP> ALLSTEPS(const std::uint8_t* ADATA, std::size_t ASIZE) {
    std::vector<STEP> STEPS;
    BYTES INPUT{ADATA, ASIZE};
    REFERENCE::POSITION GAME = REFERENCE::START();
    REFERENCE::MOVELIST PSEUDO;
    while (INPUT.MORE()) {
        REFERENCE::PSEUDOMOVES(GAME, PSEUDO);
        STEPS.push_back(NEXTSTEP(INPUT, GAME, PSEUDO));
        if (STEPS.back().NEW) {
            GAME = REFERENCE::START();
            continue;
        }
        const REFERENCE::DECISION D = REFERENCE::DECIDE(GAME, PSEUDO, STEPS.back().TEXT);
        if (D.PLAYED) REFERENCE::MAKE(GAME, D.PLAYS);
    }
    return STEPS;
}

}  // namespace MOVESTEPS
