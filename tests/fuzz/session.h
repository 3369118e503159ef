// One session of the engine, in-process: a byte stream fed through the
// command reader into the command loop, as if it came from the GUI's pipe.
// Shared by the libFuzzer target and the regression test, so that an input
// behaves alike in both.
//
// Besides crashes and range-check exits, a session stops with a diagnostic
// (std::abort) when the game state breaks a rule that holds between any two
// commands, or when a line of the log or of standard output has a form the
// engine never writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "board/game.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "evaluation/preparation.h"
#include "pelvorn.h"
#include "protocol/commandloop.h"
#include "protocol/reader.h"
#include "search/alphabeta.h"
#include "search/ordering.h"
#include "support/oracle.h"

namespace FUZZSESSION {

// Searches per input. A search takes up to a tenth of a second (much longer
// under the sanitizers), and every move after "go" starts one; past the
// limit the session goes on as if the input ended there.
inline constexpr int SEARCHLIMIT = 2;

inline int SEARCHES = 0;
inline bool INSESSION = false;
inline std::string LOGPENDING;
inline std::string OUTPENDING;
// The commands the input holds, by the reading rules, and how many of them
// the loop has logged so far.
inline std::vector<std::string> EXPECTED;
inline std::size_t PASSES = 0;

[[noreturn]] inline void FAULT(const char* AWHAT, std::string_view ADETAIL = {}) {
    std::fprintf(stderr, "fuzz session: %s%s%.*s\n", AWHAT, ADETAIL.empty() ? "" : ": ",
                 static_cast<int>(ADETAIL.size() > 200 ? 200 : ADETAIL.size()), ADETAIL.data());
    std::fflush(stderr);
    std::abort();
}

// ---- An attack test of our own, so the oracle does not trust the engine's ----

inline bool ATTACKED(int ASQUARE, int ABY) {
    const int PAWNFROM1 = ASQUARE - 9 * ABY, PAWNFROM2 = ASQUARE - 11 * ABY;
    if (BOARD(PAWNFROM1) == ABY * PAWN || BOARD(PAWNFROM2) == ABY * PAWN) return true;
    for (int STEP : {19, 21, 12, -8, -19, -21, -12, 8})
        if (BOARD(ASQUARE + STEP) == ABY * KNIGHT) return true;
    for (int STEP : {-9, -11, 9, 11, -1, 10, 1, -10})
        if (BOARD(ASQUARE + STEP) == ABY * KING) return true;
    for (int STEP : {-9, -11, 9, 11, -1, 10, 1, -10}) {
        const bool DIAGONAL = STEP == -9 || STEP == -11 || STEP == 9 || STEP == 11;
        int SQUARE = ASQUARE + STEP;
        while (BOARD(SQUARE) == EMPTY) SQUARE += STEP;
        const int PIECE = BOARD(SQUARE);
        if (PIECE == ABY * QUEEN || PIECE == ABY * (DIAGONAL ? BISHOP : ROOK)) return true;
    }
    return false;
}

inline bool ISBORDER(int ASQUARE) {
    const int ROW = ASQUARE / 10, COLUMN = ASQUARE % 10;
    return ROW < 2 || ROW > 9 || COLUMN == 0 || COLUMN == 9;
}

// What holds between two commands: the game was reached by legal moves from
// the start, the line is at ply 0 or 1, and the incremental figures agree
// with the board.
inline void CHECKSTATE() {
    if (DEPTH != 0 && DEPTH != 1) FAULT("depth between commands", std::to_string(DEPTH));
    if (SIDETOMOVE != 1 && SIDETOMOVE != -1) FAULT("side to move", std::to_string(SIDETOMOVE));
    if (COMPUTERSIDE < -1 || COMPUTERSIDE > 1) FAULT("engine's side", std::to_string(COMPUTERSIDE));
    int WKINGS = 0, BKINGS = 0, WHITEMATERIAL = 0, BLACKMATERIAL = 0, TOTAL = 0;
    for (int SQUARE = 0; SQUARE <= 119; SQUARE++) {
        const int PIECE = BOARD(SQUARE);
        if (ISBORDER(SQUARE)) {
            if (PIECE != BORDER) FAULT("border square overwritten", std::to_string(SQUARE));
            continue;
        }
        if (PIECE < -KING || PIECE > KING) FAULT("piece code", std::to_string(PIECE));
        const int KIND = PIECE < 0 ? -PIECE : PIECE;
        if (KIND == PAWN && (SQUARE / 10 == 2 || SQUARE / 10 == 9))
            FAULT("pawn on a last rank", std::to_string(SQUARE));
        if (PIECE == KING) WKINGS++;
        if (PIECE == -KING) BKINGS++;
        (PIECE > 0 ? WHITEMATERIAL : BLACKMATERIAL) += PIECEMATERIAL(KIND);
        if (KIND != PAWN && KIND != KING) TOTAL += PIECEMATERIAL(KIND);
    }
    if (WKINGS != 1 || BKINGS != 1) FAULT("number of kings");
    if (BOARD(WKING) != KING || BOARD(BKING) != -KING) FAULT("king squares");
    if (MATERIALBALANCE(DEPTH) != SIDETOMOVE * (WHITEMATERIAL - BLACKMATERIAL))
        FAULT("material balance", std::to_string(MATERIALBALANCE(DEPTH)));
    if (MATERIALTOTAL(DEPTH) != TOTAL) FAULT("material total", std::to_string(MATERIALTOTAL(DEPTH)));
    const int EP = EPFIELD(DEPTH);
    if (EP != 0) {
        // The square a pawn of the side that just moved skipped.
        const int MOVER = -SIDETOMOVE;
        const int ROW = MOVER == 1 ? 4 : 7;
        if (EP / 10 != ROW || ISBORDER(EP) || BOARD(EP) != EMPTY || BOARD(EP + 10 * MOVER) != MOVER * PAWN)
            FAULT("en-passant square", std::to_string(EP));
    }
    for (int SQUARE = 0; SQUARE <= 98; SQUARE++) {
        if (MOVECONTROL(SQUARE) < 0) FAULT("negative move count", std::to_string(SQUARE));
        if (ISBORDER(SQUARE) && MOVECONTROL(SQUARE) != 0) FAULT("move count on a border square");
    }
    // Whoever moved last did not leave the king en prise.
    if (ATTACKED(SIDETOMOVE == 1 ? BKING : WKING, SIDETOMOVE)) FAULT("the side that just moved is in check");
    // The piece sets and the assessment's counts agree with the board.
    const std::string DERIVED = PIECESETPROBLEMS();
    if (!DERIVED.empty()) FAULT("derived state", DERIVED);
}

// ---- The reading rules, told again independently of the reader ----

// Splits the bytes of a pipe into the command texts that the reader must
// return: leading blanks and tabs skipped; a text ends at a line feed,
// carriage return (with a line feed after it) or comma, which is consumed;
// a text that starts with a double quote runs to the next one, then blanks
// and one ending are consumed, and a line end still ends it; at most
// MAXCOMMAND characters, the rest being the next command, but a text of
// exactly that length keeps the ending or closing quote that follows it.
inline std::vector<std::string> SPLITCOMMANDS(const std::uint8_t* ADATA, std::size_t ASIZE) {
    std::vector<std::string> COMMANDS;
    std::size_t P = 0;
    auto ISBLANK = [&](std::size_t AP) { return AP < ASIZE && (ADATA[AP] == ' ' || ADATA[AP] == '\t'); };
    auto ISLINEEND = [&](std::size_t AP) { return AP < ASIZE && (ADATA[AP] == '\n' || ADATA[AP] == '\r'); };
    auto SKIPLINEEND = [&] {
        if (ADATA[P++] == '\r' && P < ASIZE && ADATA[P] == '\n') P++;
    };
    for (;;) {
        while (ISBLANK(P)) P++;
        if (P == ASIZE) return COMMANDS;
        std::string TEXT;
        if (ADATA[P] == '"') {
            P++;
            while (P < ASIZE) {
                if (ISLINEEND(P)) {
                    SKIPLINEEND();
                    break;
                }
                if (ADATA[P] == '"') {
                    P++;
                    while (ISBLANK(P)) P++;
                    if (ISLINEEND(P))
                        SKIPLINEEND();
                    else if (P < ASIZE && ADATA[P] == ',')
                        P++;
                    break;
                }
                if (TEXT.size() == MAXCOMMAND) break;
                TEXT.push_back(static_cast<char>(ADATA[P++]));
            }
        } else {
            while (P < ASIZE) {
                if (ISLINEEND(P)) {
                    SKIPLINEEND();
                    break;
                }
                if (ADATA[P] == ',') {
                    P++;
                    break;
                }
                if (TEXT.size() == MAXCOMMAND) break;
                TEXT.push_back(static_cast<char>(ADATA[P++]));
            }
        }
        COMMANDS.push_back(TEXT);
    }
}

// The reader, called alone over the whole input, returns exactly those texts
// and then reports the end, again and again.
inline void CHECKREADER(const std::uint8_t* ADATA, std::size_t ASIZE) {
    const std::vector<std::string> WANTED = SPLITCOMMANDS(ADATA, ASIZE);
    std::FILE* INPUT = fmemopen(const_cast<std::uint8_t*>(ADATA), ASIZE, "r");
    if (INPUT == nullptr) FAULT("fmemopen failed");
    COMMANDINPUT = INPUT;
    std::string TEXT;
    for (std::size_t I = 0; I < WANTED.size(); I++) {
        if (!READCOMMAND(TEXT)) FAULT("the reader ends early, before command", std::to_string(I));
        if (TEXT != WANTED[I]) FAULT("the reader returns another text", TEXT + " | wanted | " + WANTED[I]);
    }
    for (int I = 0; I < 2; I++)
        if (READCOMMAND(TEXT) || !TEXT.empty()) FAULT("the reader returns more commands than the input holds", TEXT);
    std::fclose(INPUT);
    COMMANDINPUT = nullptr;
}

// ---- The two sinks: the log and standard output ----

inline bool STARTSWITH(std::string_view ATEXT, std::string_view APREFIX) {
    return ATEXT.substr(0, APREFIX.size()) == APREFIX;
}

inline void LOGLINE(std::string_view ALINE) {
    if (!INSESSION) return;
    if (STARTSWITH(ALINE, "-> ")) {
        // A new pass begins; the previous one is complete.
        if (ALINE.size() > 3 + MAXCOMMAND) FAULT("command longer than the limit");
        if (PASSES >= EXPECTED.size()) FAULT("a pass with no command left in the input", ALINE);
        if (ALINE.substr(3) != EXPECTED[PASSES]) FAULT("the loop logs another text", ALINE);
        PASSES++;
        CHECKSTATE();
    } else if (STARTSWITH(ALINE, "<- ")) {
        if (STARTSWITH(ALINE, "<- move ") || STARTSWITH(ALINE, "<- # Stalemate!") ||
            STARTSWITH(ALINE, "<- # Congratulations")) {
            if (++SEARCHES >= SEARCHLIMIT) std::fseek(COMMANDINPUT, 0, SEEK_END);
        }
    } else if (!STARTSWITH(ALINE, "** ")) {
        FAULT("log line of unknown form", ALINE);
    }
}

inline void OUTPUTLINE(std::string_view ALINE) {
    if (!INSESSION) return;
    if (STARTSWITH(ALINE, "move ")) {
        // From-square, to-square, an optional promotion letter.
        const std::string_view MOVE = ALINE.substr(5);
        auto SQUAREOK = [](char AFILE, char ARANK) {
            return AFILE >= 'a' && AFILE <= 'h' && ARANK >= '1' && ARANK <= '8';
        };
        if ((MOVE.size() != 4 && MOVE.size() != 5) || !SQUAREOK(MOVE[0], MOVE[1]) || !SQUAREOK(MOVE[2], MOVE[3]) ||
            (MOVE.size() == 5 && std::strchr("qrbn", MOVE[4]) == nullptr))
            FAULT("malformed move line", ALINE);
    } else if (!STARTSWITH(ALINE, "# ") && !STARTSWITH(ALINE, "feature ")) {
        FAULT("output line of unknown form", ALINE);
    }
}

// Collects what is written into whole lines; the engine writes a line in
// pieces and flushes it at its line feed.
template <void (*ALINEHANDLER)(std::string_view)>
inline ssize_t SINKWRITE(std::string& APENDING, const char* ABUFFER, size_t ASIZE) {
    for (size_t I = 0; I < ASIZE; I++) {
        if (ABUFFER[I] == '\n') {
            ALINEHANDLER(APENDING);
            APENDING.clear();
        } else {
            APENDING.push_back(ABUFFER[I]);
        }
    }
    return static_cast<ssize_t>(ASIZE);
}

inline ssize_t LOGWRITE(void*, const char* ABUFFER, size_t ASIZE) {
    return SINKWRITE<LOGLINE>(LOGPENDING, ABUFFER, ASIZE);
}
inline ssize_t OUTWRITE(void*, const char* ABUFFER, size_t ASIZE) {
    return SINKWRITE<OUTPUTLINE>(OUTPENDING, ABUFFER, ASIZE);
}

// Points the log and standard output at checking sinks that keep nothing.
// Once per process, before the first session.
inline void OPENSINKS() {
    APPLOG = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, LOGWRITE, nullptr, nullptr});
    std::FILE* OUT = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, OUTWRITE, nullptr, nullptr});
    if (APPLOG == nullptr || OUT == nullptr) FAULT("cannot open the sinks");
    stdout = OUT;  // glibc's stdout is an ordinary variable
}

// The state of a freshly started engine: every global zero, as before the
// first line of main, and then the reset that start-up makes.
inline void RESETENGINE() {
    BOARD = {};
    WKING = BKING = SIDETOMOVE = COMPUTERSIDE = DEPTH = 0;
    EPFIELD = {};
    MATERIALBALANCE = {};
    MATERIALTOTAL = {};
    TOFIELD = {};
    MOBILITY = {};
    MOVECONTROL = {};
    CASTLING = {};
    INCHECK = MAXEXTENSION = 0;
    MOVESTACK = {};
    INDEX = 0;
    STACKLIMIT = {};
    MVAR = {};
    KILLERTAB = {};
    PAWNCONTROLLED = {};
    PAWNS = {};
    ROOKS = {};
    NODES = 0;
    INITIALIZE();
}

// Runs the command loop over ADATA until "quit" or the end of the bytes.
inline void RUNSESSION(const std::uint8_t* ADATA, std::size_t ASIZE) {
    if (ASIZE > 0) CHECKREADER(ADATA, ASIZE);
    EXPECTED = SPLITCOMMANDS(ADATA, ASIZE);
    PASSES = 0;
    RESETENGINE();
    PAUSEMILLISECONDS = 0;
    static const char NOTHING[1] = {0};
    // fmemopen wants a buffer even for no bytes; "r" with size 0 reads nothing.
    COMMANDINPUT = ASIZE == 0 ? fmemopen(const_cast<char*>(NOTHING), 1, "r")
                              : fmemopen(const_cast<std::uint8_t*>(ADATA), ASIZE, "r");
    if (COMMANDINPUT == nullptr) FAULT("fmemopen failed");
    if (ASIZE == 0) std::fseek(COMMANDINPUT, 0, SEEK_END);
    SEARCHES = 0;
    LOGPENDING.clear();
    OUTPENDING.clear();
    INSESSION = true;
    COMMANDLOOP();
    std::fflush(APPLOG);
    std::fflush(stdout);
    if (!LOGPENDING.empty() || !OUTPENDING.empty()) FAULT("a line without its line feed");
    CHECKSTATE();
    // The loop ends after the first "quit" (the word before the first blank)
    // or at the end of the input, and not before; unless the search limit cut
    // the input short.
    if (SEARCHES < SEARCHLIMIT) {
        std::size_t LAST = EXPECTED.size();
        for (std::size_t I = 0; I < EXPECTED.size(); I++)
            if (EXPECTED[I].substr(0, EXPECTED[I].find(' ')) == "quit") {
                LAST = I + 1;
                break;
            }
        if (PASSES != LAST) FAULT("the loop ended after another number of passes", std::to_string(PASSES));
    }
    INSESSION = false;
    std::fclose(COMMANDINPUT);
    COMMANDINPUT = nullptr;
}

}  // namespace FUZZSESSION
