// libFuzzer target: move input in force mode, with "new" now and then, its
// game held to a reference game after every step (move_check.h).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "move_check.h"

namespace {
bool INGAME = false;
}

// A range error ends the engine with _Exit(6), which libFuzzer would take
// for a clean end and lose the input; linked with --wrap=_Exit, such an
// exit during a game becomes an abort, which it saves.
extern "C" [[noreturn]] void __real__Exit(int ASTATUS);
extern "C" [[noreturn]] void __wrap__Exit(int ASTATUS) {
    if (INGAME && ASTATUS == 6) {
        std::fputs("move-input check: range-check exit (status 6)\n", stderr);
        std::abort();
    }
    __real__Exit(ASTATUS);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    MOVECHECK::OPENLOG();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* ADATA, std::size_t ASIZE) {
    INGAME = true;
    MOVECHECK::RUNMOVES(ADATA, ASIZE);
    INGAME = false;
    return 0;
}
