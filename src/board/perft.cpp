#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "board/state.h"

bool (*PERFTPOLL)() = nullptr;
bool PERFTCUT = false;

namespace {

// After a move: whether the side that made it left its own king unattacked.
bool MOVERKINGSAFE() { return SIDETOMOVE == -1 ? ATTACKINGFIELD(WKING, -1) == 0 : ATTACKINGFIELD(BKING, 1) == 0; }

}  // namespace

std::uint64_t PERFT(int ADEPTH) {
    if (ADEPTH == 0) return 1;
    // A node two plies above the leaves stands for about a thousand of them.
    if (ADEPTH >= 2 && PERFTPOLL != nullptr && (PERFTCUT || PERFTPOLL())) {
        PERFTCUT = true;
        return 0;
    }
    GENERATEMOVES(1);
    std::uint64_t COUNT = 0;
    const int FIRST = STACKLIMIT(DEPTH), LAST = STACKLIMIT(DEPTH + 1) - 1;
    for (int SLOT = FIRST; SLOT <= LAST; SLOT++) {
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
        if (MOVERKINGSAFE()) COUNT += PERFT(ADEPTH - 1);
        TAKEBACKMOVE(static_cast<std::int16_t>(SLOT));
    }
    return COUNT;
}

std::vector<PERFTMOVETYPE> PERFTDIVIDE(int ADEPTH) {
    std::vector<PERFTMOVETYPE> MOVES;
    PERFTCUT = false;
    if (ADEPTH < 1) return MOVES;
    GENERATEMOVES(1);
    const int FIRST = STACKLIMIT(DEPTH), LAST = STACKLIMIT(DEPTH + 1) - 1;
    for (int SLOT = FIRST; SLOT <= LAST; SLOT++) {
        PERFORMMOVE(static_cast<std::int16_t>(SLOT));
        if (MOVERKINGSAFE() && !PERFTCUT) MOVES.push_back({MOVESTACK(SLOT), PERFT(ADEPTH - 1)});
        TAKEBACKMOVE(static_cast<std::int16_t>(SLOT));
    }
    return MOVES;
}
