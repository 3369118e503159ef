/*
 * Runs the engine as a child process with its three standard streams in the test's hands, beside
 * small helpers for text, files and directories. The constructor forks and execs; from then on
 * write(), pump() and wait() gather the outputs in outText_ and errText_ as they come, so that a
 * full pipe cannot stall the engine. A descriptor of -1 means closed: poll() skips it and the
 * loops end on it. wait() reaps the child and hands over its end, texts and log, so it comes last;
 * runEngine() does the whole sequence for one fixed input.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef PELVORN_BINARY
#define PELVORN_BINARY "pelvorn"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One read per call, so after poll() reports the descriptor it does not block. At the end of the
// stream fd, taken by reference, becomes -1 in the caller; a failed read leaves it open.
void readAvailable(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

// The environment variable wins over the path compiled in. execl() searches no PATH and runs after
// the chdir(), so a relative path is taken from the engine's directory.
std::string engineBinary() {
    const char* override = std::getenv("PELVORN_BINARY");
    return override != nullptr ? override : PELVORN_BINARY;
}

// The width is that of the test program, so the line fits an engine built for the same one.
std::string bannerLine() {
    return std::string("** Pelvorn Velkarune 0.0.1 Linux ") + (sizeof(void*) == 8 ? "64" : "32") +
           "-bit build 2020-10-18 Velkarune 1.07.1";
}

// A final newline adds no empty line, but empty lines within count: "a\n\nb\n" gives "a", "" and
// "b", and "" gives none.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelvorn-test-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in place, so pattern is the result.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void removeTree(const std::string& path) {
    std::error_code ignored;
    // A test may have made the directory read-only; its entries can be removed only once the owner
    // may write to it again.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

// A file that cannot be opened reads as "".
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

EngineProcess::EngineProcess(const std::string& dir, const std::string& binaryPath, Input input) : dir_(dir) {
    int inPipe[2], outPipe[2], errPipe[2];
    // Close-on-exec, so that an engine started meanwhile holds no end of these.
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (input == Input::Terminal) {
        // The engine reads the terminal end of a pseudo-terminal; it is not
        // made its controlling terminal, so closing our end is no hang-up
        // signal, only the end of input.
        inPipe[1] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The terminal end can be opened only after grantpt() and unlockpt().
        if (inPipe[1] < 0 || ::grantpt(inPipe[1]) != 0 || ::unlockpt(inPipe[1]) != 0)
            throw std::runtime_error("no pseudo-terminal");
        inPipe[0] = ::open(::ptsname(inPipe[1]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (inPipe[0] < 0) throw std::runtime_error("cannot open the pseudo-terminal");
        // No echo: nobody reads it back.
        termios mode;
        if (::tcgetattr(inPipe[0], &mode) == 0) {
            mode.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            ::tcsetattr(inPipe[0], TCSANOW, &mode);
        }
    } else if (::pipe2(inPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string binary = binaryPath.empty() ? engineBinary() : binaryPath;
    // Writing to an engine that has gone must not kill the test.
    ::signal(SIGPIPE, SIG_IGN);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // dup2() leaves close-on-exec off on the copies 0, 1 and 2, while the descriptors they came
    // from close at the exec.
    if (pid_ == 0) {
        ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        // The engine must start with default signal dispositions and nothing
        // blocked, whatever the test runner left behind.
        for (int signalNumber : {SIGPIPE, SIGINT, SIGTERM, SIGQUIT}) ::signal(signalNumber, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Status 127 thus stands for a failed chdir() or exec; _exit() skips the test program's
        // exit handlers and stream buffers.
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
}

EngineProcess::~EngineProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_, out_, err_})
        if (fd >= 0) ::close(fd);
}

void EngineProcess::write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size() && in_ >= 0) {
        // Keep draining the outputs so that a chatty engine never blocks us.
        pollfd fds[3] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, 3, 1000) < 0) break;
        if (out_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) readAvailable(out_, outText_);
        if (err_ >= 0 && (fds[2].revents & (POLLIN | POLLHUP))) readAvailable(err_, errText_);
        // The reading end is gone: the rest of the text is dropped without an error.
        if (fds[0].revents & (POLLERR | POLLHUP)) break;
        if (fds[0].revents & POLLOUT) {
            const ssize_t n = ::write(in_, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
}

// Waits once and takes at most one read from each output. POLLHUP counts too, since a closed pipe
// with nothing left reports only that, and the read is what notices the end.
void EngineProcess::pump(double timeoutSeconds) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    if (::poll(fds, 2, static_cast<int>(timeoutSeconds * 1000)) <= 0) return;
    if (out_ >= 0 && (fds[0].revents & (POLLIN | POLLHUP))) readAvailable(out_, outText_);
    if (err_ >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) readAvailable(err_, errText_);
}

// Counts newlines from the engine's start, not since the last call, and returns all output so far
// even when time runs out first.
std::string EngineProcess::waitForLines(int count, double timeoutSeconds) {
    const auto start = Clock::now();
    auto lines = [this] {
        int n = 0;
        for (char c : outText_) n += c == '\n';
        return n;
    };
    while (lines() < count && out_ >= 0 && secondsSince(start) < timeoutSeconds) pump(0.1);
    return outText_;
}

void EngineProcess::closeInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
}

// With no reader left, the engine's next write to standard output raises SIGPIPE, which the
// constructor set back to its default.
void EngineProcess::closeOutput() {
    if (out_ >= 0) ::close(out_);
    out_ = -1;
}

// Only for use before wait(), which sets pid_ to -1; kill() takes that for every process it may
// signal.
void EngineProcess::sendSignal(int signalNumber) { ::kill(pid_, signalNumber); }

EngineRun EngineProcess::wait(double timeoutSeconds) {
    EngineRun run;
    const auto start = Clock::now();
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (secondsSince(start) > timeoutSeconds) {
            run.timedOut = true;
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        // With both outputs closed the engine is on its way out and poll()
        // would only sleep out its time: look again soon.
        pump(out_ < 0 && err_ < 0 ? 0.001 : 0.05);
    }
    // Once reaped, the number may go to another process; -1 keeps the destructor from killing it.
    pid_ = -1;
    // What the engine wrote just before its end may still be in the pipes, so both are read until
    // they close.
    while (out_ >= 0 || err_ >= 0) {
        if (out_ >= 0) readAvailable(out_, outText_);
        if (err_ >= 0) readAvailable(err_, errText_);
    }
    run.out = outText_;
    run.err = errText_;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    if (!dir_.empty()) run.log = readFile(dir_ + "/pelvorn.log");
    return run;
}

EngineRun runEngine(const std::string& input, const std::string& dir, double timeoutSeconds,
                    const std::string& binary) {
    const bool ownDir = dir.empty();
    const std::string where = ownDir ? makeTempDir() : dir;
    EngineRun run;
    {
        EngineProcess engine(where, binary);
        engine.write(input);
        engine.closeInput();
        // The block ends the engine object before its directory is removed.
        run = engine.wait(timeoutSeconds);
    }
    if (ownDir) removeTree(where);
    return run;
}
