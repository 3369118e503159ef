// How soon pelvorn-uci answers "stop" in a search at the deepest depth:
// the time from writing "stop" to reading its bestmove, median over runs.
//
//   pelvorn-stop-latency [RUNS] [ENGINE]
//
// Each run starts a "go depth 9" on one of a few middle-game positions,
// waits a different while (10 to 200 ms) so that the stop falls anywhere
// in an iteration, then stops it. A measurement, not a test: the machine's
// load shows in it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using CLOCK = std::chrono::steady_clock;

const char* const POSITIONS[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8",
    "r2q1rk1/pp1nbppp/2p1pn2/3p4/2PP1B2/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 0 5",
    "2rq1rk1/pp1bppbp/3p1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R b - - 0 12",
};

struct ENGINE {
    pid_t PID = -1;
    int TO = -1, FROM = -1;
    std::string PENDING;

    explicit ENGINE(const char* ABINARY) {
        int IN[2], OUT[2];
        if (pipe(IN) != 0 || pipe(OUT) != 0) std::exit(2);
        PID = fork();
        if (PID == 0) {
            dup2(IN[0], 0);
            dup2(OUT[1], 1);
            close(IN[1]);
            close(OUT[0]);
            execl(ABINARY, ABINARY, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(IN[0]);
        close(OUT[1]);
        TO = IN[1];
        FROM = OUT[0];
    }
    ~ENGINE() {
        close(TO);
        close(FROM);
        int STATUS = 0;
        waitpid(PID, &STATUS, 0);
    }
    void SEND(const std::string& ALINE) {
        const std::string TEXT = ALINE + "\n";
        if (write(TO, TEXT.data(), TEXT.size()) != static_cast<ssize_t>(TEXT.size())) std::exit(2);
    }
    // The next line that starts with APREFIX; "" when the engine ends.
    std::string WAITFOR(const std::string& APREFIX) {
        for (;;) {
            for (std::size_t END; (END = PENDING.find('\n')) != std::string::npos;) {
                const std::string LINE = PENDING.substr(0, END);
                PENDING.erase(0, END + 1);
                if (LINE.rfind(APREFIX, 0) == 0) return LINE;
            }
            char BUFFER[4096];
            const ssize_t N = read(FROM, BUFFER, sizeof BUFFER);
            if (N <= 0) return "";
            PENDING.append(BUFFER, static_cast<std::size_t>(N));
        }
    }
};

}  // namespace

int main(int ARGC, char** ARGV) {
    const int RUNS = ARGC > 1 ? std::max(1, std::atoi(ARGV[1])) : 41;
    const char* BINARY = ARGC > 2 ? ARGV[2] : "pelvorn-uci";
    signal(SIGPIPE, SIG_IGN);
    std::vector<double> MILLISECONDS;
    ENGINE PROGRAM(BINARY);
    for (int RUN = 0; RUN < RUNS; RUN++) {
        PROGRAM.SEND("position fen " + std::string(POSITIONS[RUN % std::size(POSITIONS)]));
        PROGRAM.SEND("go depth 9");
        if (PROGRAM.WAITFOR("info depth 1 ").empty()) return 2;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + (RUN * 37) % 190));
        const auto START = CLOCK::now();
        PROGRAM.SEND("stop");
        if (PROGRAM.WAITFOR("bestmove ").empty()) return 2;
        MILLISECONDS.push_back(std::chrono::duration<double, std::milli>(CLOCK::now() - START).count());
    }
    PROGRAM.SEND("quit");
    std::sort(MILLISECONDS.begin(), MILLISECONDS.end());
    std::printf("stop to bestmove at depth 9, %d runs: median %.2f ms, fastest %.2f ms, slowest %.2f ms\n", RUNS,
                MILLISECONDS[MILLISECONDS.size() / 2], MILLISECONDS.front(), MILLISECONDS.back());
    return 0;
}
