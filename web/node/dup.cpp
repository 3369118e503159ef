// dup() for the tools under node. This Emscripten's dup() opens the file
// again by its path, and the standard streams have none, so the bench could
// not keep its report on standard output. Here the copy opens the same file
// through /proc/self/fd, in append mode when it writes: for a pipe, a
// terminal or a file that only this copy writes to, that is what a
// duplicate does.
#include <emscripten.h>

#include <cerrno>
#include <unistd.h>

namespace {

EM_JS(int, NODEDUP, (int AFD), {
    var stream = FS.getStream(AFD);
    if (!stream || stream.nfd === undefined) return -1;
    var writes = (stream.flags & 3) !== 0;
    try {
        var nfd = require('fs').openSync('/proc/self/fd/' + stream.nfd, writes ? 'a' : 'r');
    } catch (e) {
        return -1;
    }
    return FS.createStream(Object.assign({}, stream, {nfd: nfd})).fd;
});

}  // namespace

extern "C" int dup(int AFD) {
    const int COPY = NODEDUP(AFD);
    if (COPY < 0) errno = EBADF;
    return COPY;
}
