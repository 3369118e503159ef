// pelvorn-perft FEN DEPTH: counts the legal move sequences of DEPTH plies
// with the engine's own generator, per root move and in total, and the speed.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "board/fen.h"
#include "board/perft.h"
#include "protocol/notation.h"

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
    unsigned long long TOTAL = 0;
    for (const PERFTMOVETYPE& ENTRY : PERFTDIVIDE(LEVEL)) {
        std::printf("%s %llu\n", MOVENOTATION(ENTRY.MOVE).c_str(), static_cast<unsigned long long>(ENTRY.COUNT));
        TOTAL += ENTRY.COUNT;
    }
    const double SECONDS = std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
    std::printf("total %llu\n", TOTAL);
    std::fprintf(stderr, "%.3f s, %.0f leaf nodes per second\n", SECONDS, SECONDS > 0 ? TOTAL / SECONDS : 0.0);
    return 0;
}
