#include "protocol/reader.h"

#include <unistd.h>

std::FILE* COMMANDINPUT = nullptr;

namespace {

// Characters come straight from the input (a pipe), or from one line that
// was read whole with the terminal's line editing.
struct CHARSOURCE {
    std::FILE* FILEIN;
    const std::string* LINE;
    std::size_t POSITION;

    int GET() {
        if (LINE != nullptr) return POSITION < LINE->size() ? static_cast<unsigned char>((*LINE)[POSITION++]) : EOF;
        return std::getc(FILEIN);
    }
    int PEEK() {
        if (LINE != nullptr) return POSITION < LINE->size() ? static_cast<unsigned char>((*LINE)[POSITION]) : EOF;
        const int C = std::getc(FILEIN);
        if (C != EOF) std::ungetc(C, FILEIN);
        return C;
    }
};

bool ISBLANK(int C) { return C == ' ' || C == '\t'; }

// Consumes a line feed, carriage return (with a line feed after it) or comma
// if one comes next; anything else stays in the input.
void SKIPENDING(CHARSOURCE& ASOURCE) {
    const int C = ASOURCE.PEEK();
    if (C == '\n' || C == ',') {
        ASOURCE.GET();
    } else if (C == '\r') {
        ASOURCE.GET();
        if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
    }
}

// A quoted text runs to the next double quote; commas and blanks belong to
// it, a line end still ends it. After the closing quote, blanks and one
// ending are consumed.
void PARSEQUOTED(CHARSOURCE& ASOURCE, std::string& ATEXT) {
    for (;;) {
        if (ATEXT.size() == MAXCOMMAND) {
            // Cut: the rest is the next command, unless the quote closes
            // right here. A line end would have ended the text anyway.
            const int NEXT = ASOURCE.PEEK();
            if (NEXT == '\n' || NEXT == '\r') SKIPENDING(ASOURCE);
            if (NEXT != '"') return;
        }
        const int C = ASOURCE.GET();
        if (C == EOF || C == '\n') return;
        if (C == '\r') {
            if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
            return;
        }
        if (C == '"') break;
        ATEXT.push_back(static_cast<char>(C));
    }
    while (ISBLANK(ASOURCE.PEEK())) ASOURCE.GET();
    SKIPENDING(ASOURCE);
}

// Returns false when the source ends before any character of a command.
bool PARSECOMMAND(CHARSOURCE& ASOURCE, std::string& ATEXT) {
    ATEXT.clear();
    int C;
    do C = ASOURCE.GET();
    while (ISBLANK(C));
    if (C == EOF) return false;
    if (C == '"') {
        PARSEQUOTED(ASOURCE, ATEXT);
        return true;
    }
    for (;;) {
        if (C == EOF || C == '\n' || C == ',') return true;
        if (C == '\r') {
            if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
            return true;
        }
        ATEXT.push_back(static_cast<char>(C));
        if (ATEXT.size() == MAXCOMMAND) {
            // A text of exactly the limit keeps its ending; a longer one is cut.
            SKIPENDING(ASOURCE);
            return true;
        }
        C = ASOURCE.GET();
    }
}

}  // namespace

bool READCOMMAND(std::string& ACOMMAND) {
    std::FILE* INPUT = COMMANDINPUT != nullptr ? COMMANDINPUT : stdin;
    const int DESCRIPTOR = fileno(INPUT);
    if (DESCRIPTOR < 0 || isatty(DESCRIPTOR) == 0) {
        CHARSOURCE SOURCE{INPUT, nullptr, 0};
        return PARSECOMMAND(SOURCE, ACOMMAND);
    }
    // A terminal: one whole line per command; what follows the command on
    // that line (after a comma or a closing quote) is dropped.
    std::string LINE;
    int C = std::getc(INPUT);
    if (C == EOF) {
        ACOMMAND.clear();
        return false;
    }
    while (C != EOF && C != '\n') {
        LINE.push_back(static_cast<char>(C));
        C = std::getc(INPUT);
    }
    CHARSOURCE SOURCE{nullptr, &LINE, 0};
    PARSECOMMAND(SOURCE, ACOMMAND);
    return true;
}
