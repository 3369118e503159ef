// Two C library routines whose Emscripten forms would change the program's
// behaviour under node, defined here so that the linker takes these in place
// of the library's:
// - isatty(): under NODERAWFS it answers yes for every standard stream, so
//   the command reader would take a pipe for a terminal;
// - nanosleep(): without threads it is a busy wait, and the command loop's
//   pause must be a sleep;
// - flock(): it answers yes and locks nothing, so two engines in one
//   directory would write one log.
#include <emscripten.h>

#include <cerrno>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

namespace {

// Node's own answer for descriptors 0 to 2; the engine asks only about its input.
EM_JS(int, NODEISATTY, (int AFD), { return require('tty').isatty(AFD) ? 1 : 0; });

// A timed wait on a location that nobody changes: a sleep, not a spin.
EM_JS(void, NODESLEEP, (double AMILLISECONDS), {
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, AMILLISECONDS);
});

// Node has no flock() of its own, so util-linux's flock(1) takes the lock
// on node's descriptor of the file, handed to it as its descriptor 3. A lock
// belongs to the open file, not to the process that took it: it stays after
// flock(1) has ended, until node closes the file or ends, as the engine's own
// would, and native engines beside this one see it. 0 when locked, 1 when
// another holds it, 2 when there is no lock to be had (flock(1) missing, or
// a file system without locks).
EM_JS(int, NODEFLOCK, (int AFD, int AOPERATION), {
    var stream = FS.getStream(AFD);
    if (!stream || stream.nfd === undefined) return 2;
    var options = [];
    if (AOPERATION & 8) options.push('--unlock');
    else if (AOPERATION & 1) options.push('--shared');
    else options.push('--exclusive');
    if (AOPERATION & 4) options.push('--nonblock');
    // By its full path: which program takes the lock is not the
    // environment's to choose.
    var fs = require('fs');
    var program = ['/usr/bin/flock', '/bin/flock'].find(function(path) { return fs.existsSync(path); });
    if (program === undefined) return 2;
    var result = require('child_process').spawnSync(program, options.concat(['3']),
                                                    {stdio: ['ignore', 'ignore', 'ignore', stream.nfd]});
    // flock(1) ends with 1 when the lock is held elsewhere, with 64 and
    // above when it cannot lock at all.
    if (result.status === 0 || result.status === 1) return result.status;
    return 2;
});

}  // namespace

extern "C" int flock(int AFD, int AOPERATION) {
    const int RESULT = NODEFLOCK(AFD, AOPERATION);
    if (RESULT == 0) return 0;
    errno = RESULT == 1 ? EWOULDBLOCK : ENOLCK;
    return -1;
}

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
