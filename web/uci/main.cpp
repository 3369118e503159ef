// pelvorn-uci as WebAssembly, for a worker (session.js) that hands it the
// GUI's lines one at a time: each call handles one line to its end, a "go"
// with its search, and the engine's lines reach the worker as they are
// written. Lines sent during a search wait in the worker's queue, so "stop"
// there means "after the bestmove".
#include <emscripten.h>

#include <string_view>

#include "protocol/uci.h"

namespace {

EM_JS(void, SENDTOWORKER, (const char* ALINE, int ALENGTH), { Module.pelvornLine(UTF8ToString(ALINE, ALENGTH)); });

void WRITEWORKER(std::string_view ALINE) { SENDTOWORKER(ALINE.data(), static_cast<int>(ALINE.size())); }

bool ENDED = false;

}  // namespace

// One line from the GUI, without its line feed. Returns 0 once the line was
// "quit" (the dialogue is then over and every later line ignored), else 1.
extern "C" EMSCRIPTEN_KEEPALIVE int pelvorn_uci_line(const char* ALINE) {
    if (ENDED) return 0;
    if (UCICOMMAND(ALINE)) return 1;
    UCIFINISH();
    ENDED = true;
    return 0;
}

// The state of a fresh process; the runtime stays for the worker's calls.
int main() {
    UCIWRITER = WRITEWORKER;
    UCIRESET();
    return 0;
}
