#include "protocol/notation.h"

#include <cctype>

#include "board/state.h"

std::string FIELDNOTATION(std::int16_t AFIELD) {
    // The board tells the border squares inside 21..98 apart.
    if (AFIELD < A1 || AFIELD > H8 || BOARD(AFIELD) == BORDER) return "--";
    std::string TEXT(2, ' ');
    TEXT[0] = static_cast<char>(96 + AFIELD % 10);
    TEXT[1] = static_cast<char>(48 + AFIELD / 10 - 1);
    return TEXT;
}

std::int16_t FIELDNUMBER(std::string_view AFIELD) {
    const int LFILE = AFIELD.size() >= 1 ? static_cast<unsigned char>(AFIELD[0]) : 0;
    const int LRANK = AFIELD.size() >= 2 ? static_cast<unsigned char>(AFIELD[1]) : 0;
    if (LFILE < 'a' || LFILE > 'h' || LRANK < '1' || LRANK > '8') return 0;
    return static_cast<std::int16_t>(10 * LRANK + LFILE - 566);
}

std::string MOVENOTATION(const MOVETYPE& AMOVE) {
    std::string TEXT = FIELDNOTATION(AMOVE.FROMFIELD) + FIELDNOTATION(AMOVE.TOFIELD);
    if (AMOVE.PROMOTEDPIECE != 0)
        TEXT += static_cast<char>(std::tolower(static_cast<unsigned char>(FIGSYMBOL(AMOVE.PROMOTEDPIECE))));
    return TEXT;
}
