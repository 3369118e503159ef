// libFuzzer target: arbitrary bytes as the GUI's side of the pipe, read by
// the command reader and acted on by the command loop, in-process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "session.h"

// A range error ends the engine with _Exit(6), which libFuzzer would take
// for a clean end of the process and lose the input. The target is linked
// with --wrap=_Exit, so that such an exit from inside a session becomes an
// abort, which libFuzzer reports as a crash and saves. Its own exits (its
// timeouts and crash handlers use other statuses) pass through.
extern "C" [[noreturn]] void __real__Exit(int ASTATUS);
extern "C" [[noreturn]] void __wrap__Exit(int ASTATUS) {
    if (FUZZSESSION::INSESSION && ASTATUS == 6) {
        std::fputs("fuzz session: range-check exit (status 6)\n", stderr);
        std::abort();
    }
    __real__Exit(ASTATUS);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FUZZSESSION::OPENSINKS();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* ADATA, std::size_t ASIZE) {
    FUZZSESSION::RUNSESSION(ADATA, ASIZE);
    return 0;
}
