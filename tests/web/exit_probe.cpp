// Ends the program in the two ways that play never reaches, so that the
// WebAssembly build's exit statuses can be compared with the native ones:
//   pelvorn-exit-probe range   a table index out of range: status 6
//   pelvorn-exit-probe stack   moves pushed until the stack is full: status 1
// Anything else: status 3.
#include <cstring>

#include "board/movestack.h"
#include "board/state.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "range") == 0) {
        volatile int OUTSIDE = 120;
        BOARD(OUTSIDE) = 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "stack") == 0)
        for (;;) SAVEMOVE(21, 31);
    return 3;
}
