// The engine's end of the channel to its launcher (channel.js, beside
// pelvorn.js): standard input comes through the channel, and sigprocmask()
// tells the launcher when the engine holds SIGINT, SIGTERM and SIGQUIT,
// since the launcher's main thread is the one that receives them. Started
// without the launcher, the engine reads and masks as Emscripten has it.
#include <emscripten.h>

#include <cerrno>
#include <signal.h>

namespace {

// Reads of descriptor 0 go to the channel; every other one to node as before.
// The standard streams are the launcher's: the engine's end (FS.quit()
// closes every stream) leaves them open, so that a signal that comes
// meanwhile still has standard error for its diagnostic, as it has natively
// until the process is gone.
EM_JS(void, NODECONNECT, (), {
    var shared = require('worker_threads').workerData;
    if (!shared || !shared.pelvornChannel) return;
    var channel = require('./pelvorn-channel.js').engineSide(shared.pelvornChannel);
    Module.pelvornChannel = channel;
    var standard = [FS.getStream(0), FS.getStream(1), FS.getStream(2)];
    var readNode = FS.read;
    FS.read = function(stream, buffer, offset, length, position) {
        if (stream !== standard[0]) return readNode(stream, buffer, offset, length, position);
        return channel.read(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
    };
    var closeNode = FS.close;
    FS.close = function(stream) {
        if (standard.indexOf(stream) < 0) return closeNode(stream);
        FS.closeStream(stream.fd);
    };
});

EM_JS(void, NODEHOLD, (), { if (Module.pelvornChannel) Module.pelvornChannel.hold(); });
EM_JS(int, NODERELEASE, (), { return Module.pelvornChannel ? Module.pelvornChannel.release() : 0; });
EM_JS(void, NODERESUME, (), { if (Module.pelvornChannel) Module.pelvornChannel.resume(); });

// Before main(): the engine reads its first command through the channel.
[[gnu::constructor]] void CONNECT() { NODECONNECT(); }

bool HOLDSENDINGSIGNALS(const sigset_t& AMASK) {
    return sigismember(&AMASK, SIGINT) == 1 || sigismember(&AMASK, SIGTERM) == 1 || sigismember(&AMASK, SIGQUIT) == 1;
}

}  // namespace

// Emscripten's mask (pthread_sigmask) and, on the way in and out of a hold of
// the ending signals, the launcher's. A signal that the launcher recorded
// during the hold is raised as the hold ends, so that the engine's own
// handler takes it, after the last write that the hold covered.
extern "C" int sigprocmask(int AHOW, const sigset_t* ASET, sigset_t* AOLD) {
    sigset_t LNONE, LBEFORE, LAFTER;
    sigemptyset(&LNONE);
    pthread_sigmask(SIG_BLOCK, &LNONE, &LBEFORE);
    // Emscripten's pthread_sigmask() takes no null set, which asks for the mask only.
    const int RESULT = ASET != nullptr ? pthread_sigmask(AHOW, ASET, AOLD) : 0;
    if (RESULT != 0) {
        errno = RESULT;
        return -1;
    }
    if (ASET == nullptr && AOLD != nullptr) *AOLD = LBEFORE;
    pthread_sigmask(SIG_BLOCK, &LNONE, &LAFTER);
    if (!HOLDSENDINGSIGNALS(LBEFORE) && HOLDSENDINGSIGNALS(LAFTER)) {
        NODEHOLD();
    } else if (HOLDSENDINGSIGNALS(LBEFORE) && !HOLDSENDINGSIGNALS(LAFTER)) {
        if (const int SIGNAL = NODERELEASE(); SIGNAL != 0) {
            raise(SIGNAL);
            // Only a handler that returns comes back here.
            NODERESUME();
        }
    }
    return 0;
}
