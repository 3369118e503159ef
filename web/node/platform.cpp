// Two C library routines whose Emscripten forms would change the program's
// behaviour under node, defined here so that the linker takes these in place
// of the library's:
// - isatty(): under NODERAWFS it answers yes for every standard stream, so
//   the command reader would take a pipe for a terminal;
// - nanosleep(): without threads it is a busy wait, and the command loop's
//   pause must be a sleep.
#include <emscripten.h>

#include <cerrno>
#include <time.h>
#include <unistd.h>

namespace {

// Node's own answer for descriptors 0 to 2; the engine asks only about its input.
EM_JS(int, NODEISATTY, (int AFD), { return require('tty').isatty(AFD) ? 1 : 0; });

// A timed wait on a location that nobody changes: a sleep, not a spin.
EM_JS(void, NODESLEEP, (double AMILLISECONDS), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, AMILLISECONDS);
});

}  // namespace

extern "C" int isatty(int AFD) {
    if (AFD < 0 || AFD > 2) return 0;
    return NODEISATTY(AFD);
}

extern "C" int nanosleep(const timespec* AREQUEST, timespec* AREMAINING) {
    if (AREQUEST == nullptr || AREQUEST->tv_sec < 0 || AREQUEST->tv_nsec < 0 || AREQUEST->tv_nsec > 999999999L) {
        errno = EINVAL;
        return -1;
    }
    NODESLEEP(static_cast<double>(AREQUEST->tv_sec) * 1000.0 + static_cast<double>(AREQUEST->tv_nsec) / 1e6);
    if (AREMAINING != nullptr) *AREMAINING = timespec{0, 0};
    return 0;
}
