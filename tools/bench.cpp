// pelvorn-bench [ROUNDS]: the move decision on the fixed suite of
// bench_suite.h. Per position the move, the nodes (calls of ALPHABETA) and
// the time; then the total nodes, the signature of the search, and the nodes
// per second. With ROUNDS above 1 each position is decided that many times
// and its median time counts, which steadies the speed on a busy machine.
// The engine's own protocol lines and log go to /dev/null, so standard
// output carries the report alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

#include "bench_suite.h"
#include "pelvorn.h"

int main(int argc, char** argv) {
    const int ROUNDS = argc > 1 ? std::atoi(argv[1]) : 1;
    if (argc > 2 || ROUNDS < 1) {
        std::fprintf(stderr, "usage: pelvorn-bench [ROUNDS]\n");
        return 2;
    }
    // The report keeps the original standard output; the engine's SEND
    // writes to the stdout stream, which from here on leads nowhere.
    std::fflush(stdout);
    const int REPORTFD = dup(STDOUT_FILENO);
    std::FILE* REPORT = REPORTFD >= 0 ? fdopen(REPORTFD, "w") : nullptr;
    APPLOG = std::fopen("/dev/null", "w");
    if (REPORT == nullptr || APPLOG == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::fprintf(stderr, "pelvorn-bench: cannot set up the output\n");
        return 2;
    }

    std::uint64_t TOTALNODES = 0;
    double TOTALSECONDS = 0.0;
    for (const BENCHPOSITIONTYPE& POSITION : BENCHSUITE) {
        BENCHRESULTTYPE RESULT = RUNBENCHPOSITION(POSITION);
        std::vector<double> TIMES{RESULT.SECONDS};
        for (int ROUND = 2; ROUND <= ROUNDS && RESULT.PLAYED; ROUND++) {
            const BENCHRESULTTYPE AGAIN = RUNBENCHPOSITION(POSITION);
            if (AGAIN.NODES != RESULT.NODES || AGAIN.MOVE != RESULT.MOVE) {
                std::fprintf(stderr, "pelvorn-bench: position %s decided differently in round %d\n", POSITION.NAME,
                             ROUND);
                return 1;
            }
            TIMES.push_back(AGAIN.SECONDS);
        }
        if (!RESULT.PLAYED) {
            std::fprintf(stderr, "pelvorn-bench: no move in position %s\n", POSITION.NAME);
            return 1;
        }
        std::sort(TIMES.begin(), TIMES.end());
        const double SECONDS = TIMES[TIMES.size() / 2];
        std::fprintf(REPORT, "%-18s %-6s %10llu nodes %9.4f s\n", POSITION.NAME, RESULT.MOVE.c_str(),
                     static_cast<unsigned long long>(RESULT.NODES), SECONDS);
        TOTALNODES += RESULT.NODES;
        TOTALSECONDS += SECONDS;
    }
    std::fprintf(REPORT, "total %llu nodes in %.3f s, %.0f nodes per second\n",
                 static_cast<unsigned long long>(TOTALNODES), TOTALSECONDS,
                 TOTALSECONDS > 0 ? static_cast<double>(TOTALNODES) / TOTALSECONDS : 0.0);
    std::fclose(REPORT);
    return 0;
}
