// libFuzzer target: arbitrary bytes as the GUI's side of pelvorn-uci's
// pipe, read line by line and handled by the UCI front end, FEN set-up
// and searches included, in-process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "uci_session.h"

// A range error ends the engine with _Exit(6), which libFuzzer would take
// for a clean end; linked with --wrap=_Exit, it becomes an abort.
extern "C" [[noreturn]] void __real__Exit(int ASTATUS);
extern "C" [[noreturn]] void __wrap__Exit(int ASTATUS) {
    if (ASTATUS == 6) {
        std::fputs("fuzz uci: range-check exit (status 6)\n", stderr);
        std::abort();
    }
    __real__Exit(ASTATUS);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* ADATA, std::size_t ASIZE) {
    UCISESSION::RUNSESSION(ADATA, ASIZE);
    return 0;
}
