// One session of the UCI front end, in-process: a byte stream read line by
// line as pelvorn-uci reads standard input, each line handled as the
// program handles it. Shared by the libFuzzer target and the regression
// test, so that an input behaves alike in both.
//
// Besides crashes and range-check exits, a session stops with a diagnostic
// (std::abort) when the game state breaks a rule that holds between any two
// lines (the checks of the XBoard session target: one king a side, material
// figures that agree with the board, the en-passant square, the side that
// just moved not in check, the piece sets), or when an output line has a
// form the front end never writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "protocol/reader.h"
#include "protocol/uci.h"
#include "session.h"

namespace UCISESSION {

// Searches per input, as in the XBoard session target; past the limit the
// session goes on as if the input ended there.
inline constexpr int SEARCHLIMIT = 3;
// The line limit of the session: far below the program's, so that inputs
// reach the cut; the reading code is the same for any limit.
inline constexpr std::size_t LINELIMIT = 2000;
inline constexpr int PERFTLIMIT = 2;
inline constexpr int DEPTHLIMIT = 4;

inline int SEARCHES = 0;

inline bool STARTSWITH(std::string_view ATEXT, std::string_view APREFIX) {
    return ATEXT.substr(0, APREFIX.size()) == APREFIX;
}

inline bool ISMOVE(std::string_view AMOVE) {
    auto SQUAREOK = [](char AFILE, char ARANK) {
        return AFILE >= 'a' && AFILE <= 'h' && ARANK >= '1' && ARANK <= '8';
    };
    return (AMOVE.size() == 4 || AMOVE.size() == 5) && SQUAREOK(AMOVE[0], AMOVE[1]) && SQUAREOK(AMOVE[2], AMOVE[3]) &&
           (AMOVE.size() == 4 || std::strchr("qrbn", AMOVE[4]) != nullptr);
}

inline bool ISNUMBER(std::string_view ATEXT) {
    if (ATEXT.empty()) return false;
    for (char C : ATEXT)
        if (C < '0' || C > '9') return false;
    return true;
}

// Every line the front end writes, by its form.
inline void OUTPUTLINE(std::string_view ALINE) {
    for (char C : ALINE)
        if (static_cast<unsigned char>(C) < 0x20 || static_cast<unsigned char>(C) > 0x7e)
            FUZZSESSION::FAULT("unprintable byte in an output line", ALINE);
    if (ALINE == "id name Pelvorn Velkarune 0.0.1" || ALINE == "id author the Pelvorn developers" ||
        (STARTSWITH(ALINE, "option name ") && ALINE.find(" type ") != std::string_view::npos) || ALINE == "uciok" ||
        ALINE == "readyok" || STARTSWITH(ALINE, "info string "))
        return;
    if (STARTSWITH(ALINE, "info depth ")) {
        if (STARTSWITH(ALINE, "info depth 1 ") || STARTSWITH(ALINE, "info depth 0 ")) SEARCHES++;
        if (ALINE.find(" score cp ") == std::string_view::npos && ALINE.find(" score mate ") == std::string_view::npos)
            FUZZSESSION::FAULT("info line without a score", ALINE);
        const std::size_t PV = ALINE.find(" pv ");
        if (PV != std::string_view::npos) {
            std::string_view REST = ALINE.substr(PV + 4);
            while (!REST.empty()) {
                const std::size_t END = REST.find(' ');
                if (!ISMOVE(REST.substr(0, END))) FUZZSESSION::FAULT("malformed move in a main line", ALINE);
                REST = END == std::string_view::npos ? std::string_view() : REST.substr(END + 1);
            }
        }
        return;
    }
    if (STARTSWITH(ALINE, "bestmove ")) {
        const std::string_view REST = ALINE.substr(9);
        const std::size_t PONDER = REST.find(" ponder ");
        const std::string_view BEST = REST.substr(0, PONDER);
        if (BEST != "0000" && !ISMOVE(BEST)) FUZZSESSION::FAULT("malformed bestmove", ALINE);
        if (PONDER != std::string_view::npos && (BEST == "0000" || !ISMOVE(REST.substr(PONDER + 8))))
            FUZZSESSION::FAULT("malformed ponder move", ALINE);
        return;
    }
    if (STARTSWITH(ALINE, "Nodes searched: ") && ISNUMBER(ALINE.substr(16))) return;
    const std::size_t COLON = ALINE.find(": ");
    if (COLON != std::string_view::npos && ISMOVE(ALINE.substr(0, COLON)) && ISNUMBER(ALINE.substr(COLON + 2))) return;
    FUZZSESSION::FAULT("output line of unknown form", ALINE);
}

// A log file that vanishes when closed, or none for names starting with
// "x": no input reaches the file system.
inline std::FILE* OPENFILE(const std::string& ANAME, std::string& ATAKEN) {
    ATAKEN = ANAME;
    return ANAME[0] == 'x' ? nullptr : std::tmpfile();
}

// Runs the front end over ADATA until "quit" or the end of the bytes, from
// a freshly started engine.
inline void RUNSESSION(const std::uint8_t* ADATA, std::size_t ASIZE) {
    FUZZSESSION::RESETENGINE();
    UCIWRITER = OUTPUTLINE;
    UCIOPENFILE = OPENFILE;
    UCIPERFTLIMIT = PERFTLIMIT;
    UCIDEPTHLIMIT = DEPTHLIMIT;
    UCIRESET();
    SEARCHES = 0;
    static const char NOTHING[1] = {0};
    std::FILE* INPUT = ASIZE == 0 ? fmemopen(const_cast<char*>(NOTHING), 1, "r")
                                  : fmemopen(const_cast<std::uint8_t*>(ADATA), ASIZE, "r");
    if (INPUT == nullptr) FUZZSESSION::FAULT("fmemopen failed");
    if (ASIZE == 0) std::fseek(INPUT, 0, SEEK_END);
    std::string LINE;
    bool TOOLONG = false;
    while (SEARCHES < SEARCHLIMIT && READLINE(INPUT, LINE, LINELIMIT, TOOLONG)) {
        if (TOOLONG) continue;
        if (!UCICOMMAND(LINE)) break;
        FUZZSESSION::CHECKSTATE();
    }
    UCIFINISH();
    std::fclose(INPUT);
    FUZZSESSION::CHECKSTATE();
}

}  // namespace UCISESSION
