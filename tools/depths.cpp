// pelvorn-depths [ROUNDS [DEEPEST]]: the move decision on the bench suite
// (bench_suite.h) at each depth from 1 to DEEPEST (the deepest the decision
// allows unless given), ROUNDS times (1 unless given). Per depth and
// position the move, the nodes of one decision and the median time over the
// rounds; then one line per depth: the median over the positions of the
// nodes and the time of a move, the same for the middle games alone, the
// slowest move and the suite's nodes in all. At depth 4, the XBoard
// program's, the nodes in all are the bench's signature.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_suite.h"
#include "pelvorn.h"

namespace {

// The suite's middle games: the positions a "typical move" is timed on.
constexpr const char* MIDDLEGAMES[] = {"two-knights", "fork-trap", "recapture", "castled", "open-kings"};

bool ISMIDDLEGAME(const char* ANAME) {
    return std::any_of(std::begin(MIDDLEGAMES), std::end(MIDDLEGAMES),
                       [ANAME](const char* AMIDDLE) { return std::strcmp(AMIDDLE, ANAME) == 0; });
}

struct DEPTHSUMMARYTYPE {
    std::vector<double> NODES, SECONDS;              // per position
    std::vector<double> MIDDLENODES, MIDDLESECONDS;  // the middle games' alone
    std::uint64_t TOTALNODES = 0;
};

// ARGUMENT as a whole number from 1 to ALIMIT; 0 when it is none.
int COUNTOF(const char* ARGUMENT, int ALIMIT) {
    char* END = nullptr;
    const long VALUE = std::strtol(ARGUMENT, &END, 10);
    return END != ARGUMENT && *END == '\0' && VALUE >= 1 && VALUE <= ALIMIT ? static_cast<int>(VALUE) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int ROUNDS = argc > 1 ? COUNTOF(argv[1], 1000) : 1;
    const int DEEPEST = argc > 2 ? COUNTOF(argv[2], DEEPESTDEPTH) : DEEPESTDEPTH;
    if (argc > 3 || ROUNDS == 0 || DEEPEST == 0) {
        std::fprintf(stderr, "usage: pelvorn-depths [ROUNDS [DEEPEST]]   (ROUNDS 1 to 1000, DEEPEST 1 to %d)\n",
                     DEEPESTDEPTH);
        return 2;
    }
    // The decision sends nothing, but the move input that sets up a
    // position writes a refused move to the log.
    APPLOG = std::fopen("/dev/null", "w");
    if (APPLOG == nullptr) {
        std::fprintf(stderr, "pelvorn-depths: cannot open /dev/null for the log\n");
        return 2;
    }
    for (const char* NAME : MIDDLEGAMES)
        if (std::none_of(std::begin(BENCHSUITE), std::end(BENCHSUITE), [NAME](const BENCHPOSITIONTYPE& APOSITION) {
                return std::strcmp(APOSITION.NAME, NAME) == 0;
            })) {
            std::fprintf(stderr, "pelvorn-depths: no middle game %s in the suite\n", NAME);
            return 1;
        }

    std::vector<DEPTHSUMMARYTYPE> SUMMARIES(static_cast<std::size_t>(DEEPEST));
    for (int LEVEL = 1; LEVEL <= DEEPEST; LEVEL++) {
        DEPTHSUMMARYTYPE& SUMMARY = SUMMARIES[static_cast<std::size_t>(LEVEL - 1)];
        for (const BENCHPOSITIONTYPE& POSITION : BENCHSUITE) {
            const BENCHRESULTTYPE RESULT = DECIDEBENCHPOSITION(POSITION, static_cast<std::int16_t>(LEVEL));
            if (!RESULT.PLAYED) {
                std::fprintf(stderr, "pelvorn-depths: no move in position %s at depth %d\n", POSITION.NAME, LEVEL);
                return 1;
            }
            std::vector<double> TIMES{RESULT.SECONDS};
            for (int ROUND = 2; ROUND <= ROUNDS; ROUND++) {
                const BENCHRESULTTYPE AGAIN = DECIDEBENCHPOSITION(POSITION, static_cast<std::int16_t>(LEVEL));
                if (AGAIN.NODES != RESULT.NODES || AGAIN.MOVE != RESULT.MOVE) {
                    std::fprintf(stderr, "pelvorn-depths: position %s decided differently in round %d\n",
                                 POSITION.NAME, ROUND);
                    return 1;
                }
                TIMES.push_back(AGAIN.SECONDS);
            }
            const double SECONDS = MEDIAN(TIMES);
            std::printf("depth %d %-18s %-6s %12llu nodes %9.4f s\n", LEVEL, POSITION.NAME, RESULT.MOVE.c_str(),
                        static_cast<unsigned long long>(RESULT.NODES), SECONDS);
            std::fflush(stdout);
            SUMMARY.NODES.push_back(static_cast<double>(RESULT.NODES));
            SUMMARY.SECONDS.push_back(SECONDS);
            if (ISMIDDLEGAME(POSITION.NAME)) {
                SUMMARY.MIDDLENODES.push_back(static_cast<double>(RESULT.NODES));
                SUMMARY.MIDDLESECONDS.push_back(SECONDS);
            }
            SUMMARY.TOTALNODES += RESULT.NODES;
        }
    }

    std::printf("\nper move, medians of %d %s; middle games: %zu of the %d positions\n", ROUNDS,
                ROUNDS == 1 ? "round" : "rounds", std::size(MIDDLEGAMES), BENCHSIZE);
    std::printf("%5s %12s %10s %12s %10s %10s %14s\n", "depth", "nodes", "time s", "middle nodes", "middle s",
                "slowest s", "nodes in all");
    for (int LEVEL = 1; LEVEL <= DEEPEST; LEVEL++) {
        const DEPTHSUMMARYTYPE& SUMMARY = SUMMARIES[static_cast<std::size_t>(LEVEL - 1)];
        std::printf("%5d %12.0f %10.4f %12.0f %10.4f %10.4f %14llu\n", LEVEL, MEDIAN(SUMMARY.NODES),
                    MEDIAN(SUMMARY.SECONDS), MEDIAN(SUMMARY.MIDDLENODES), MEDIAN(SUMMARY.MIDDLESECONDS),
                    *std::max_element(SUMMARY.SECONDS.begin(), SUMMARY.SECONDS.end()),
                    static_cast<unsigned long long>(SUMMARY.TOTALNODES));
    }
    return 0;
}
