#include "protocol/words.h"

#include <algorithm>

#include "protocol/reader.h"

// The GUI's text as an "info string" may repeat it: printable, and short.
std::string SHOWN(std::string_view ATEXT) {
    // The longest piece of the GUI's text repeated.
    constexpr std::size_t SHOWNLIMIT = 60;
    std::string TEXT;
    for (std::size_t I = 0; I < ATEXT.size() && I < SHOWNLIMIT; I++) {
        const unsigned char C = static_cast<unsigned char>(ATEXT[I]);
        TEXT += C >= 0x20 && C < 0x7f ? static_cast<char>(C) : '?';
    }
    if (ATEXT.size() > SHOWNLIMIT) TEXT += "...";
    return TEXT;
}

// The words of a line, as views into it.
std::vector<std::string_view> WORDSOF(std::string_view ALINE) {
    std::vector<std::string_view> WORDS;
    std::size_t I = 0;
    while (I < ALINE.size()) {
        if (ISBLANK(ALINE[I])) {
            I++;
            continue;
        }
        std::size_t END = I;
        while (END < ALINE.size() && !ISBLANK(ALINE[END])) END++;
        WORDS.push_back(ALINE.substr(I, END - I));
        I = END;
    }
    return WORDS;
}

std::string TRIMMED(std::string_view ATEXT) {
    std::size_t FIRST = 0, LAST = ATEXT.size();
    while (FIRST < LAST && ISBLANK(ATEXT[FIRST])) FIRST++;
    while (LAST > FIRST && ISBLANK(ATEXT[LAST - 1])) LAST--;
    return std::string(ATEXT.substr(FIRST, LAST - FIRST));
}

// Words AFIRST up to AEND, joined by single blanks.
std::string JOINED(const std::vector<std::string_view>& AWORDS, std::size_t AFIRST, std::size_t AEND) {
    std::string TEXT;
    for (std::size_t I = AFIRST; I < AEND && I < AWORDS.size(); I++) {
        if (I > AFIRST) TEXT += ' ';
        TEXT += AWORDS[I];
    }
    return TEXT;
}

std::string LOWERED(std::string_view ATEXT) {
    std::string TEXT(ATEXT);
    for (char& C : TEXT)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return TEXT;
}

// A whole word of decimal digits, with a sign, as a number; false for
// anything else. Numbers far out of range stand at the limits.
bool NUMBEROF(std::string_view AWORD, long long& ANUMBER) {
    std::size_t I = AWORD.size() > 1 && (AWORD[0] == '-' || AWORD[0] == '+') ? 1 : 0;
    if (I == AWORD.size()) return false;
    long long NUMBER = 0;
    for (; I < AWORD.size(); I++) {
        if (AWORD[I] < '0' || AWORD[I] > '9') return false;
        NUMBER = std::min(NUMBER * 10 + (AWORD[I] - '0'), 1LL << 52);
    }
    ANUMBER = AWORD[0] == '-' ? -NUMBER : NUMBER;
    return true;
}

