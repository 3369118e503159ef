/*
 * Converts between board indices and coordinate text by arithmetic on A1 and RANKSTEP. Only
 * FIELDNOTATION looks at the board, to recognise border squares.
 */
#include "protocol/notation.h"

#include <cctype>

#include "board/state.h"

std::string FIELDNOTATION(std::int16_t AFIELD) {
    // The board tells the border squares inside a1..h8 apart.
    if (AFIELD < A1 || AFIELD > H8 || BOARD(AFIELD) == BORDER) return "--";
    std::string TEXT(2, ' ');
    // Relies on file a leaving remainder 1: e4 is A1 + 3 * RANKSTEP + 4, so remainder 5 gives 'e'
    // and quotient 3 gives '4'.
    TEXT[0] = static_cast<char>('a' - 1 + AFIELD % RANKSTEP);
    TEXT[1] = static_cast<char>('1' + (AFIELD - A1) / RANKSTEP);
    return TEXT;
}

std::int16_t FIELDNUMBER(std::string_view AFIELD) {
    const int LFILE = AFIELD.size() >= 1 ? static_cast<unsigned char>(AFIELD[0]) : 0;
    const int LRANK = AFIELD.size() >= 2 ? static_cast<unsigned char>(AFIELD[1]) : 0;
    // A missing character was read as 0 and fails here, as do capitals.
    if (LFILE < 'a' || LFILE > 'h' || LRANK < '1' || LRANK > '8') return 0;
    return static_cast<std::int16_t>(A1 + RANKSTEP * (LRANK - '1') + (LFILE - 'a'));
}

std::string MOVENOTATION(const MOVETYPE& AMOVE) {
    std::string TEXT = FIELDNOTATION(AMOVE.FROMFIELD) + FIELDNOTATION(AMOVE.TOFIELD);
    if (AMOVE.PROMOTEDPIECE != 0)
        TEXT += static_cast<char>(std::tolower(static_cast<unsigned char>(FIGSYMBOL(AMOVE.PROMOTEDPIECE))));
    return TEXT;
}
