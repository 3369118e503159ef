#include "board/table.h"

#include <cstdio>
#include <cstdlib>

void RANGEERROR(long AINDEX, long ALOW, long AHIGH, std::source_location AWHERE) {
    std::fprintf(stderr, "pelvorn: range error in %s (%s:%u): index %ld outside %ld..%ld\n", AWHERE.function_name(),
                 AWHERE.file_name(), static_cast<unsigned>(AWHERE.line()), AINDEX, ALOW, AHIGH);
    std::fflush(stderr);
    // Every log line is already flushed; nothing else needs to be saved.
    std::_Exit(6);
}
