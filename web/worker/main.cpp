// pelvorn in a Web Worker. The page speaks to it in protocol lines, as a GUI
// does through a pipe: the command loop reads them from a stream whose read
// waits, through Asyncify, until the page has sent more, and the loop's
// pause is a timer wait. Standard output reaches the page line by line
// (engine-worker.js), and "pelvorn.log" lives in the worker's memory file
// system.
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <time.h>

#include "pelvorn.h"
#include "protocol/reader.h"

namespace {

// At most ASIZE of the page's bytes into ABUFFER, waiting until there are
// some; 0 once the page has closed the channel (the end of input).
EM_ASYNC_JS(int, WAITFORPAGE, (char* ABUFFER, int ASIZE), { return await Module.pelvornRead(ABUFFER, ASIZE); });

ssize_t READPAGE(void*, char* ABUFFER, size_t ASIZE) { return WAITFORPAGE(ABUFFER, static_cast<int>(ASIZE)); }

}  // namespace

// The command loop's pause. Without threads Emscripten's nanosleep() spins;
// this one hands the worker back to its event loop for the time, so lines
// from the page are queued meanwhile, as a pipe holds them.
extern "C" int nanosleep(const timespec* AREQUEST, timespec* AREMAINING) {
    if (AREQUEST == nullptr || AREQUEST->tv_sec < 0 || AREQUEST->tv_nsec < 0 || AREQUEST->tv_nsec > 999999999L) {
        errno = EINVAL;
        return -1;
    }
    // Whole milliseconds, rounded up: never shorter than asked.
    const long long MILLISECONDS = AREQUEST->tv_sec * 1000LL + (AREQUEST->tv_nsec + 999999L) / 1000000L;
    emscripten_sleep(static_cast<unsigned>(MILLISECONDS));
    if (AREMAINING != nullptr) *AREMAINING = timespec{0, 0};
    return 0;
}

int main() {
    COMMANDINPUT = fopencookie(nullptr, "r", cookie_io_functions_t{READPAGE, nullptr, nullptr, nullptr});
    if (COMMANDINPUT == nullptr) {
        std::fputs("pelvorn: cannot open the page's input\n", stderr);
        return 1;
    }
    return PELVORN();
}
