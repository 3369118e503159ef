#include "terminal_stand_in.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// The stand-in is a stream in memory, which has no descriptor of its own; it
// borrows that of /dev/null, held open for the purpose, so that no other
// stream can have it.
std::FILE* STREAM = nullptr;
int DESCRIPTOR = -1;
char NOTHING[1] = {0};

}  // namespace

extern "C" int __real_isatty(int AFD);
extern "C" int __real_fileno(std::FILE* ASTREAM);

extern "C" int __wrap_isatty(int AFD) { return AFD >= 0 && AFD == DESCRIPTOR ? 1 : __real_isatty(AFD); }
extern "C" int __wrap_fileno(std::FILE* ASTREAM) {
    return ASTREAM != nullptr && ASTREAM == STREAM ? DESCRIPTOR : __real_fileno(ASTREAM);
}

std::FILE* TERMINALSTANDIN(const std::uint8_t* ABYTES, std::size_t ASIZE) {
    if (DESCRIPTOR < 0) DESCRIPTOR = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (DESCRIPTOR < 0) {
        std::fputs("terminal stand-in: cannot open /dev/null\n", stderr);
        std::abort();
    }
    if (STREAM != nullptr) std::fclose(STREAM);
    // fmemopen wants a buffer of at least one byte, even for no input.
    STREAM = ASIZE == 0 ? fmemopen(NOTHING, 1, "r") : fmemopen(const_cast<std::uint8_t*>(ABYTES), ASIZE, "r");
    if (STREAM == nullptr) {
        std::fputs("terminal stand-in: fmemopen failed\n", stderr);
        std::abort();
    }
    // A buffer of our own spares an allocation per call.
    static char BUFFER[4096];
    std::setvbuf(STREAM, BUFFER, _IOFBF, sizeof BUFFER);
    if (ASIZE == 0) std::fseek(STREAM, 0, SEEK_END);
    return STREAM;
}
