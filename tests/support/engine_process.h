// Runs the real pelvorn binary through pipes, in a temporary directory of its own.
#pragma once

#include <string>
#include <vector>

struct EngineRun {
    std::string out;  // everything written to standard output
    std::string err;  // everything written to standard error
    std::string log;  // pelvorn.log after the run ("" when there is none)
    int status = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;   // the signal that ended it, if any
    bool timedOut = false;
};

// A fresh, empty temporary directory, removed by the caller with removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);

// Starts the engine in `dir` (a fresh temporary directory when empty), writes
// `input` to its standard input and closes it, collects both outputs and the
// log, and waits for it to end. A run that outlasts `timeoutSeconds` is
// killed and marked timedOut.
// `binary` defaults to engineBinary().
EngineRun runEngine(const std::string& input, const std::string& dir = "", double timeoutSeconds = 120,
                    const std::string& binary = "");

// An engine that stays running while a test talks to it.
class EngineProcess {
public:
    // Where standard input comes from: a pipe, or a pseudo-terminal to
    // which write() types.
    enum class Input { Pipe, Terminal };

    // Starts `binary` (engineBinary() when empty) in `dir`.
    explicit EngineProcess(const std::string& dir, const std::string& binary = "", Input input = Input::Pipe);
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void write(const std::string& text);
    // Waits until standard output holds `count` complete lines or the time is up;
    // returns what it has read so far.
    std::string waitForLines(int count, double timeoutSeconds = 60);
    void closeInput();
    // Closes the reading end of the engine's standard output: its later
    // writes there fail with EPIPE. wait() then collects no more output.
    void closeOutput();
    void sendSignal(int signalNumber);
    // Waits for the end; fills status, signal and the remaining output.
    EngineRun wait(double timeoutSeconds = 60);
    int pid() const { return pid_; }

private:
    void pump(double timeoutSeconds);
    int pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string dir_, outText_, errText_;
};

// The binary under test: $PELVORN_BINARY, else the one this build was compiled for.
std::string engineBinary();

// The banner line that the binary under test writes first into its log; the
// word size is that of this test build, which is compiled like the engine.
std::string bannerLine();

// The lines of `text`, each without its line feed; a last line without a
// line feed counts too.
std::vector<std::string> splitLines(const std::string& text);
