#include "pelvorn.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "board/state.h"
#include "protocol/commandloop.h"
#include "version.h"

std::FILE* APPLOG = nullptr;

namespace {

void WRITELINE(std::FILE* AFILE, std::string_view ALINE) {
    // Writes are not checked: a GUI that has gone away is no reason to stop.
    std::fwrite(ALINE.data(), 1, ALINE.size(), AFILE);
    std::fputc('\n', AFILE);
    std::fflush(AFILE);
}

// A signal ends the program at once; every log line is already on disk,
// since SEND holds a signal back until its log line is out.
// Only async-signal-safe calls here.
extern "C" void ONSIGNAL(int ASIGNAL) {
    const char* TEXT = "pelvorn: ended by a signal\n";
    int STATUS = 1;
    if (ASIGNAL == SIGINT) {
        TEXT = "pelvorn: ended by an interrupt signal (SIGINT)\n";
        STATUS = 9;
    } else if (ASIGNAL == SIGTERM) {
        TEXT = "pelvorn: ended by a termination signal (SIGTERM)\n";
        STATUS = 13;
    } else if (ASIGNAL == SIGQUIT) {
        TEXT = "pelvorn: ended by a quit signal (SIGQUIT)\n";
        STATUS = 15;
    }
    std::size_t LENGTH = 0;
    while (TEXT[LENGTH] != '\0') LENGTH++;
    [[maybe_unused]] const ssize_t WRITTEN = write(STDERR_FILENO, TEXT, LENGTH);
    _exit(STATUS);
}

// The signals that ONSIGNAL ends the program with.
constexpr int ENDINGSIGNALS[] = {SIGINT, SIGTERM, SIGQUIT};

sigset_t ENDINGSIGNALSET() {
    sigset_t LSET;
    sigemptyset(&LSET);
    for (int LSIGNAL : ENDINGSIGNALS) sigaddset(&LSET, LSIGNAL);
    return LSET;
}

void INSTALLSIGNALS() {
    for (int LSIGNAL : ENDINGSIGNALS) std::signal(LSIGNAL, ONSIGNAL);
    // A closed standard output must not end the program; the log stays complete.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

void WRITELOG(std::string_view ALINE) { WRITELINE(APPLOG, ALINE); }

void WRITEOUTPUT(std::string_view ALINE) { WRITELINE(stdout, ALINE); }

void SEND(std::string_view AMESSAGE) {
    // A GUI may end the engine the moment it has read a line (many do after
    // its last move), so an ending signal waits until the log has the line
    // too, and ends the program as the mask is restored.
    const sigset_t LENDING = ENDINGSIGNALSET();
    sigset_t LSAVED;
    sigprocmask(SIG_BLOCK, &LENDING, &LSAVED);
    WRITEOUTPUT(AMESSAGE);
    std::fputs("<- ", APPLOG);
    WRITELINE(APPLOG, AMESSAGE);
    sigprocmask(SIG_SETMASK, &LSAVED, nullptr);
}

const char* BANNER() {
    if constexpr (sizeof(void*) == 8)
        return "** " PELVORN_NAME " Linux 64-bit " PELVORN_BUILD;
    else
        return "** " PELVORN_NAME " Linux 32-bit " PELVORN_BUILD;
}

bool OPENLOG() {
    APPLOG = std::fopen("pelvorn.log", "w");
    if (APPLOG == nullptr) return false;
    WRITELOG(BANNER());
    return true;
}

int PELVORN() {
    INSTALLSIGNALS();
    if (!OPENLOG()) {
        std::fputs("pelvorn: cannot open pelvorn.log: file not found\n", stderr);
        return 2;
    }
    INITIALIZE();
    COMMANDLOOP();
    std::fclose(APPLOG);
    APPLOG = nullptr;
    return 0;
}
