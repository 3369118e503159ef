/*
 * Builds the position's text straight from the engine's live state, reading the per-ply tables at
 * the current DEPTH and changing nothing.
 */
#include "protocol/display.h"

#include <cctype>

#include "board/state.h"
#include "protocol/notation.h"

std::string DISPLAYBOARD() {
    std::string TEXT;
    for (int LRANK = 8; LRANK >= 1; LRANK--) {
        TEXT += "# ";
        for (int LFILE = 1; LFILE <= 8; LFILE++) {
            const int PIECE = BOARD(A1 + RANKSTEP * (LRANK - 1) + LFILE - 1);
            const char SYMBOL = FIGSYMBOL(PIECE < 0 ? -PIECE : PIECE);
            // The sign carries the colour: a negative piece is looked up by its absolute value and
            // lower-cased, the rest keep FIGSYMBOL's letter.
            TEXT += PIECE < 0 ? static_cast<char>(std::tolower(static_cast<unsigned char>(SYMBOL))) : SYMBOL;
            TEXT += ' ';
        }
        TEXT += '\n';
    }
    TEXT += SIDETOMOVE == 1 ? "# White" : "# Black";
    TEXT += " to move\n";
    TEXT += "# Material balance: " + std::to_string(MATERIALBALANCE(DEPTH)) + "\n";
    TEXT += "# En Passant field: " + FIELDNOTATION(EPFIELD(DEPTH)) + "\n";
    // Only the move counts of the home squares are shown, not the pieces on them.
    TEXT += "# Castling state black: ";
    // King and rook counts are added, so one move by either hides that side's castling. Attacked
    // or occupied squares between them play no part.
    if (MOVECONTROL(E8) + MOVECONTROL(H8) == 0) TEXT += "0-0 ";
    if (MOVECONTROL(E8) + MOVECONTROL(A8) == 0) TEXT += "0-0-0";
    TEXT += "\n# Castling state white: ";
    if (MOVECONTROL(E1) + MOVECONTROL(H1) == 0) TEXT += "0-0 ";
    if (MOVECONTROL(E1) + MOVECONTROL(A1) == 0) TEXT += "0-0-0";
    return TEXT;
}
