// Runs test code that may end the program (a range check, a full move stack,
// a failed fuzz check) in a forked child, with both output streams captured
// and a hang guard. Header-only.
#pragma once

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <type_traits>

struct CHILDRESULT {
    int STATUS = -1;    // exit status, or -1 when the child did not exit
    int SIGNAL = 0;     // the signal that ended it, 0 if none
    std::string OUT;    // everything written to standard output
    std::string ERR;    // everything written to standard error
    std::string FAULT;  // why the child could not be run or waited for, if so

    // "" when the child exited with status 0; otherwise how it ended, with
    // its standard error, for a failure message.
    std::string HOWITENDED() const {
        std::string TEXT;
        if (!FAULT.empty())
            TEXT = FAULT;
        else if (STATUS == 0)
            return "";
        else if (STATUS == 6)
            TEXT = "range-check exit (status 6)";
        else if (STATUS >= 0)
            TEXT = "exit status " + std::to_string(STATUS);
        else if (SIGNAL == SIGALRM)
            TEXT = "no end within the hang guard's time";
        else
            TEXT = "killed by signal " + std::to_string(SIGNAL);
        if (!ERR.empty()) TEXT += "; standard error: " + ERR;
        return TEXT;
    }
};

// Runs ABODY in a forked child. A body that returns an int exits with it;
// one that returns nothing exits with status 0. AHANGSECONDS is a guard
// only, far above what any caller needs even under the sanitizers: SIGALRM
// ends a child that hangs.
template <typename BODY>
CHILDRESULT RUNINCHILD(BODY&& ABODY, unsigned AHANGSECONDS = 300) {
    CHILDRESULT RESULT;
    std::fflush(stdout);
    std::fflush(stderr);
    int OUTPIPE[2], ERRPIPE[2];
    if (pipe(OUTPIPE) != 0) {
        RESULT.FAULT = "pipe failed";
        return RESULT;
    }
    if (pipe(ERRPIPE) != 0) {
        close(OUTPIPE[0]);
        close(OUTPIPE[1]);
        RESULT.FAULT = "pipe failed";
        return RESULT;
    }
    const pid_t CHILD = fork();
    if (CHILD == 0) {
        alarm(AHANGSECONDS);
        dup2(OUTPIPE[1], STDOUT_FILENO);
        dup2(ERRPIPE[1], STDERR_FILENO);
        for (int FD : {OUTPIPE[0], OUTPIPE[1], ERRPIPE[0], ERRPIPE[1]}) close(FD);
        int STATUS = 0;
        if constexpr (std::is_void_v<std::invoke_result_t<BODY&>>)
            ABODY();
        else
            STATUS = ABODY();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(STATUS);
    }
    close(OUTPIPE[1]);
    close(ERRPIPE[1]);
    if (CHILD < 0) {
        close(OUTPIPE[0]);
        close(ERRPIPE[0]);
        RESULT.FAULT = "fork failed";
        return RESULT;
    }
    // Both pipes drained together, so that a child filling one of them
    // while the other is read cannot stall.
    pollfd FDS[2] = {{OUTPIPE[0], POLLIN, 0}, {ERRPIPE[0], POLLIN, 0}};
    std::string* const INTO[2] = {&RESULT.OUT, &RESULT.ERR};
    int OPEN = 2;
    while (OPEN > 0) {
        for (pollfd& P : FDS) P.revents = 0;
        if (poll(FDS, 2, -1) < 0 && errno != EINTR) {
            RESULT.FAULT = "poll failed";
            for (pollfd& P : FDS)
                if (P.fd >= 0) close(P.fd);
            break;
        }
        for (int I = 0; I < 2; I++) {
            if (FDS[I].fd < 0 || FDS[I].revents == 0) continue;
            char BUFFER[4096];
            const ssize_t GOT = read(FDS[I].fd, BUFFER, sizeof BUFFER);
            if (GOT > 0) {
                INTO[I]->append(BUFFER, static_cast<std::size_t>(GOT));
            } else if (GOT < 0 && errno == EINTR) {
                continue;
            } else {
                close(FDS[I].fd);
                FDS[I].fd = -1;
                OPEN--;
            }
        }
    }
    int WAITSTATUS = 0;
    if (waitpid(CHILD, &WAITSTATUS, 0) != CHILD) {
        RESULT.FAULT = "waitpid failed";
    } else if (WIFEXITED(WAITSTATUS)) {
        RESULT.STATUS = WEXITSTATUS(WAITSTATUS);
    } else if (WIFSIGNALED(WAITSTATUS)) {
        RESULT.SIGNAL = WTERMSIG(WAITSTATUS);
    }
    return RESULT;
}
