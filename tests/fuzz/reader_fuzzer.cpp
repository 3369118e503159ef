// libFuzzer target: the command reader alone over arbitrary bytes, from a
// pipe and from a terminal, held to the reading rules after every text.
// Linked with -Wl,--wrap=isatty for the terminal stand-in.
#include <cstddef>
#include <cstdint>

#include "reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* ADATA, std::size_t ASIZE) {
    READERCHECK::CHECKREADER(ADATA, ASIZE);
    return 0;
}
