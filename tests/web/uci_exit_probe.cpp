// pelvorn-uci's worker module (web/uci/main.cpp) over a dialogue of its own,
// linked in place of the UCI front end: the lines "range" and "stack" end
// the engine in the two ways that play never reaches (a table index out of
// range: status 6; moves pushed until the stack is full: status 1), so that
// the npm package's worker can be seen to report them. Any other line is
// echoed.
#include <cstdio>
#include <string>
#include <string_view>

#include "board/movestack.h"
#include "board/state.h"
#include "protocol/uci.h"

namespace {

void NOWRITER(std::string_view) {}

}  // namespace

void (*UCIWRITER)(std::string_view ALINE) = NOWRITER;

void UCIRESET() {}

bool UCICOMMAND(std::string_view ALINE) {
    if (ALINE == "range") {
        volatile int OUTSIDE = 120;
        BOARD(OUTSIDE) = 0;
    }
    if (ALINE == "stack")
        for (;;) SAVEMOVE(21, 31);
    UCIWRITER("probe " + std::string(ALINE));
    return ALINE != "quit";
}

void UCIFINISH() {}
