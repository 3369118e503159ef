// pelvorn-bench [ROUNDS]: the move decision on the fixed suite of
// bench_suite.h, ROUNDS times (1 unless given). Per position the move, the
// nodes of one decision (calls of ALPHABETA) and the median time over the
// rounds; then the signature of the search, the nodes of one round (the
// whole suite once, whatever ROUNDS is), with the median round's time and
// speed and the number of rounds. More rounds steady the speed on a busy
// machine; the nodes never change from round to round.
// The engine's own protocol lines go nowhere and its log to /dev/null, so
// standard output carries the report alone.
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench_suite.h"
#include "pelvorn.h"

namespace {

void DISCARD(std::string_view) {}

}  // namespace

int main(int argc, char** argv) {
    const int ROUNDS = argc > 1 ? std::atoi(argv[1]) : 1;
    if (argc > 2 || ROUNDS < 1) {
        std::fprintf(stderr, "usage: pelvorn-bench [ROUNDS]\n");
        return 2;
    }
    OUTPUTWRITER = DISCARD;
    APPLOG = std::fopen("/dev/null", "w");
    if (APPLOG == nullptr) {
        std::fprintf(stderr, "pelvorn-bench: cannot open /dev/null for the log\n");
        return 2;
    }

    // Each position is decided ROUNDS times in a row; round R is the R-th
    // decision of every position, so a round's time is the sum of theirs.
    std::uint64_t TOTALNODES = 0;
    std::vector<double> ROUNDTIMES(static_cast<std::size_t>(ROUNDS), 0.0);
    const char* const ROUNDWORD = ROUNDS == 1 ? "round" : "rounds";
    for (const BENCHPOSITIONTYPE& POSITION : BENCHSUITE) {
        BENCHRESULTTYPE RESULT = RUNBENCHPOSITION(POSITION);
        if (!RESULT.PLAYED) {
            std::fprintf(stderr, "pelvorn-bench: no move in position %s\n", POSITION.NAME);
            return 1;
        }
        std::vector<double> TIMES{RESULT.SECONDS};
        for (int ROUND = 2; ROUND <= ROUNDS; ROUND++) {
            const BENCHRESULTTYPE AGAIN = RUNBENCHPOSITION(POSITION);
            if (AGAIN.NODES != RESULT.NODES || AGAIN.MOVE != RESULT.MOVE) {
                std::fprintf(stderr, "pelvorn-bench: position %s decided differently in round %d\n", POSITION.NAME,
                             ROUND);
                return 1;
            }
            TIMES.push_back(AGAIN.SECONDS);
        }
        for (std::size_t ROUND = 0; ROUND < TIMES.size(); ROUND++) ROUNDTIMES[ROUND] += TIMES[ROUND];
        std::printf("%-18s %-6s %10llu nodes, median of %d %s %9.4f s\n", POSITION.NAME, RESULT.MOVE.c_str(),
                    static_cast<unsigned long long>(RESULT.NODES), ROUNDS, ROUNDWORD, MEDIAN(TIMES));
        TOTALNODES += RESULT.NODES;
    }
    const double ROUNDSECONDS = MEDIAN(ROUNDTIMES);
    std::printf("signature %llu nodes per round; median round %.4f s, %.0f nodes per second; %d %s\n",
                static_cast<unsigned long long>(TOTALNODES), ROUNDSECONDS,
                ROUNDSECONDS > 0 ? static_cast<double>(TOTALNODES) / ROUNDSECONDS : 0.0, ROUNDS, ROUNDWORD);
    return 0;
}
