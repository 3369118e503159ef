// The rules by which the command reader takes command texts out of its
// input, told over again without the reader's code: for a byte stream, the
// texts it holds and, for each, the offset where the next read begins.
// Written by searching for the ending of each text, where the reader walks
// character by character, so that the two do not share their mistakes.
// Header-only and free of the engine, for the fuzz targets, their replay
// and the build comparison alike.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace READINGRULES {

// The longest text the rules allow.
inline constexpr std::size_t LIMIT = 4096;

// A text is always a piece of the input: it starts at BEGIN and holds
// LENGTH bytes; END is where the next read begins.
struct READING {
    std::size_t BEGIN;
    std::size_t LENGTH;
    std::size_t END;
    std::string_view TEXTIN(std::string_view ABYTES) const { return ABYTES.substr(BEGIN, LENGTH); }
};

inline bool ISBLANK(char AC) { return AC == ' ' || AC == '\t'; }
inline bool ISLINEEND(char AC) { return AC == '\n' || AC == '\r'; }

// The length of the ending at AAT: 2 for a carriage return and line feed,
// 1 for a lone line feed, carriage return or (where allowed) a comma, else 0.
inline std::size_t ENDINGAT(std::string_view ABYTES, std::size_t AAT, bool ACOMMAENDS) {
    if (AAT >= ABYTES.size()) return 0;
    const char C = ABYTES[AAT];
    if (C == '\r') return AAT + 1 < ABYTES.size() && ABYTES[AAT + 1] == '\n' ? 2 : 1;
    return C == '\n' || (ACOMMAENDS && C == ',') ? 1 : 0;
}

// One text from AAT on, with blanks in front of it already skipped; AAT is
// inside ABYTES. ALIMIT is the longest text.
inline READING READONE(std::string_view ABYTES, std::size_t AAT, std::size_t ALIMIT) {
    const bool QUOTED = ABYTES[AAT] == '"';
    const std::size_t START = QUOTED ? AAT + 1 : AAT;
    // A quoted text stops at its closing quote or a line end; a plain one at
    // a line end or comma.
    std::size_t STOP = START;
    while (STOP < ABYTES.size() && !ISLINEEND(ABYTES[STOP]) && ABYTES[STOP] != (QUOTED ? '"' : ',')) STOP++;
    if (STOP - START > ALIMIT) {
        // Too long: cut, and the rest is the next text.
        return {START, ALIMIT, START + ALIMIT};
    }
    READING RESULT{START, STOP - START, STOP};
    if (QUOTED && STOP < ABYTES.size() && ABYTES[STOP] == '"') {
        // After the closing quote: blanks, then at most one ending.
        std::size_t AFTER = STOP + 1;
        while (AFTER < ABYTES.size() && ISBLANK(ABYTES[AFTER])) AFTER++;
        RESULT.END = AFTER + ENDINGAT(ABYTES, AFTER, true);
    } else {
        RESULT.END = STOP + ENDINGAT(ABYTES, STOP, !QUOTED);
    }
    return RESULT;
}

// A pipe: the input is read character by character, text after text.
inline void PIPEREADINGS(std::string_view ABYTES, std::vector<READING>& AREADINGS, std::size_t ALIMIT = LIMIT) {
    AREADINGS.clear();
    std::size_t AT = 0;
    for (;;) {
        while (AT < ABYTES.size() && ISBLANK(ABYTES[AT])) AT++;
        if (AT == ABYTES.size()) return;
        AREADINGS.push_back(READONE(ABYTES, AT, ALIMIT));
        AT = AREADINGS.back().END;
    }
}

// A terminal: every line (a last one without its line feed as well) is one
// read, and gives the first text the pipe rules find in it, or an empty one;
// the rest of the line is dropped.
inline void TERMINALREADINGS(std::string_view ABYTES, std::vector<READING>& AREADINGS, std::size_t ALIMIT = LIMIT) {
    AREADINGS.clear();
    std::size_t AT = 0;
    while (AT < ABYTES.size()) {
        std::size_t LINEEND = ABYTES.find('\n', AT);
        const std::size_t NEXT = LINEEND == std::string_view::npos ? ABYTES.size() : LINEEND + 1;
        if (LINEEND == std::string_view::npos) LINEEND = ABYTES.size();
        // The line alone, as if it were the whole input.
        const std::string_view LINE = ABYTES.substr(AT, LINEEND - AT);
        std::size_t FIRST = 0;
        while (FIRST < LINE.size() && ISBLANK(LINE[FIRST])) FIRST++;
        READING FOUND{AT, 0, NEXT};
        if (FIRST < LINE.size()) {
            const READING INLINE = READONE(LINE, FIRST, ALIMIT);
            FOUND.BEGIN = AT + INLINE.BEGIN;
            FOUND.LENGTH = INLINE.LENGTH;
        }
        AREADINGS.push_back(FOUND);
        AT = NEXT;
    }
}

inline std::vector<READING> PIPEREADINGS(std::string_view ABYTES, std::size_t ALIMIT = LIMIT) {
    std::vector<READING> READINGS;
    PIPEREADINGS(ABYTES, READINGS, ALIMIT);
    return READINGS;
}

}  // namespace READINGRULES
