// pelvorn-perft FEN DEPTH: counts the legal move sequences of DEPTH plies
// with the engine's own generator, per root move and in total, and the speed.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/movestack.h"
#include "board/state.h"
#include "support/position.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pelvorn-perft FEN DEPTH\n");
        return 2;
    }
    const int LEVEL = std::atoi(argv[2]);
    if (!SETPOSITION(argv[1]) || LEVEL < 1 || LEVEL > 12) {
        std::fprintf(stderr, "pelvorn-perft: bad position or depth\n");
        return 2;
    }
    const auto START = std::chrono::steady_clock::now();
    GENERATEMOVES(1);
    unsigned long long TOTAL = 0;
    for (int SLOT = STACKLIMIT(0); SLOT <= STACKLIMIT(1) - 1; SLOT++) {
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
        const bool LEGAL = SIDETOMOVE == -1 ? ATTACKINGFIELD(WKING, -1) == 0 : ATTACKINGFIELD(BKING, 1) == 0;
        unsigned long long COUNT = 0;
        if (LEGAL) COUNT = PERFT(LEVEL - 1);
        TAKEBACKMOVE(static_cast<std::int16_t>(SLOT));
        if (LEGAL) {
            std::printf("%s %llu\n", MOVETEXT(SLOT).c_str(), COUNT);
            TOTAL += COUNT;
        }
    }
    const double SECONDS = std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
    std::printf("total %llu\n", TOTAL);
    std::fprintf(stderr, "%.3f s, %.0f leaf nodes per second\n", SECONDS, SECONDS > 0 ? TOTAL / SECONDS : 0.0);
    return 0;
}
