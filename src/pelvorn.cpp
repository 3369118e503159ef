#include "pelvorn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/game.h"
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

namespace {

// The log's names, tried in this order: "pelvorn.log", then "pelvorn-2.log"
// up to "pelvorn-100.log" for engines that find the names before in use.
constexpr int LOGNAMES = 100;

std::string LOGNAME(int ANUMBER) {
    return ANUMBER == 1 ? "pelvorn.log" : "pelvorn-" + std::to_string(ANUMBER) + ".log";
}

// The diagnostic of a log that cannot be opened, with the system's reason.
bool CANNOTOPEN(const std::string& ANAME, const char* AREASON) {
    std::fprintf(stderr, "pelvorn: cannot open %s: file not found (%s)\n", ANAME.c_str(), AREASON);
    return false;
}

}  // namespace

bool OPENLOG() {
    // Engines that a GUI starts side by side in one directory must not write
    // into one file: each holds a lock on its log, which the system drops
    // when the process ends, and an engine that finds a name locked takes
    // the next. The lock comes before the file is emptied, so a log in use
    // is never touched. Where the file system has no locks (flock fails
    // otherwise than with EWOULDBLOCK) the name is taken all the same, which
    // there is always the first.
    for (int LNUMBER = 1; LNUMBER <= LOGNAMES; LNUMBER++) {
        const std::string LNAME = LOGNAME(LNUMBER);
        const int LFILE = open(LNAME.c_str(), O_WRONLY | O_CREAT, 0666);
        if (LFILE < 0) return CANNOTOPEN(LNAME, std::strerror(errno));
        if (flock(LFILE, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(LFILE);
            continue;
        }
        // Emptied as fopen(..., "w") would have it; like O_TRUNC, this leaves
        // a pipe or a device as it is.
        [[maybe_unused]] const int LEMPTIED = ftruncate(LFILE, 0);
        APPLOG = fdopen(LFILE, "w");
        if (APPLOG == nullptr) {
            const int LERROR = errno;
            close(LFILE);
            return CANNOTOPEN(LNAME, std::strerror(LERROR));
        }
        WRITELOG(BANNER());
        return true;
    }
    return CANNOTOPEN(LOGNAME(1), ("in use, and so are pelvorn-2.log to " + LOGNAME(LOGNAMES)).c_str());
}

int PELVORN() {
    INSTALLSIGNALS();
    if (!OPENLOG()) return 2;
    INITIALIZE();
    COMMANDLOOP();
    std::fclose(APPLOG);
    APPLOG = nullptr;
    return 0;
}
