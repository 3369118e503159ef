// The bench suite: fixed positions reached by moves from the start, each
// decided by COMPUTERMOVE from a cleared ordering memory. The node counts
// depend on nothing but the search, so their sum is its signature. Shared by
// pelvorn-bench and the signature test, which is why it lives in a header.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "board/game.h"
#include "board/movestack.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "protocol/announce.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"
#include "search/alphabeta.h"
#include "search/decision.h"

struct BENCHPOSITIONTYPE {
    const char* NAME;
    const char* MOVES;  // coordinate moves from the start position
};

// clang-format off
inline constexpr BENCHPOSITIONTYPE BENCHSUITE[] = {
    // Openings.
    {"start", ""},
    {"spanish", "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"},
    {"sicilian", "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6"},
    {"queens-gambit", "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7"},
    // Middlegames with tactics: f7 under fire, a queen trap, a recapture,
    // castled kings with heavy pieces, queens in front of open kings.
    {"two-knights", "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 f3g5"},
    {"fork-trap", "e2e4 e7e5 g1f3 b8c6 f1c4 c6d4 f3e5 d8g5"},
    {"recapture",
     "d2d4 g8f6 c2c4 e7e6 g1f3 f8e7 e2e3 b7b6 f1d3 d7d5 c4d5 e6d5 e1g1 e8g8 b1c3 c8g4 h2h3 g4h5 g2g4 h5g6 "
     "f3e5 g6d3"},
    {"castled",
     "c2c4 e7e5 b1c3 f8b4 c3d5 b4e7 g1f3 e5e4 f3d4 c7c6 d5e7 g8e7 d2d3 d7d5 d3e4 d5e4 g2g3 e8g8 c1e3 e7f5 "
     "d4f5 c8f5 d1d2 b8d7 d2c3 f8e8 f1g2 d7e5 e1g1 d8e7 a1d1 h7h5"},
    {"open-kings",
     "e2e4 e7e6 d2d4 d7d5 b1c3 g8f6 c1g5 f8e7 e4e5 f6e4 g5e7 d8e7 c3e4 d5e4 c2c3 b8d7 d1c2 f7f5 f2f3 c7c5 "
     "f3e4 c5d4 c3d4 f5e4 g1h3 d7b6 f1b5 c8d7 b5d7 e7d7 c2e4 e8g8 e1c1 a8c8 c1b1 b6c4 b1a1 h7h6 h1e1 d7b5 "
     "e1e2 c4b6 g2g3 b6d5 h3f4 d5f4 g3f4 f8f4 e4e3 c8f8 e3d2 f4d4 d2d4 b5e2 a2a3 e2h2 d4a7 h2e2"},
    // Mates: in one, and in two (Bxf7+ Ke7 Nd5).
    {"mate-in-one", "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6"},
    {"mate-in-two", "e2e4 e7e5 g1f3 d7d6 f1c4 c8g4 b1c3 g7g6 f3e5 g4d1"},
    // Endings with passed pawns.
    {"rooks-passed-pawn",
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4 c3d4 c5b4 b1d2 b4d2 c1d2 f6e4 d4d5 c6e7 d2a5 b7b6 "
     "d1c2 e4d6 a5b4 d6c4 c2c4 d7d6 b4c3 e8g8 e1c1 d8d7 h1e1 e7g6 h2h4 f7f6 f3d4 g6e5 c4b3 d7g4 d4e6 c8e6 "
     "d5e6 a8e8 f2f3 g4f5 e1e3 e8e7 g2g4 f5f4 c3d2 f4c4 b3c4 e5c4 e3c3 c4d2 d1d2 h7h5 g4h5 g8h7 c3c6"},
    {"rook-ending",
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4 c3d4 c5b4 b1d2 b4d2 c1d2 f6e4 d4d5 c6e7 d2a5 b7b6 "
     "d1c2 e4d6 a5b4 d6c4 c2c4 d7d6 b4c3 e8g8 e1c1 d8d7 h1e1 e7g6 h2h4 f7f6 f3d4 g6e5 c4b3 d7g4 d4e6 c8e6 "
     "d5e6 a8e8 f2f3 g4f5 e1e3 e8e7 g2g4 f5f4 c3d2 f4c4 b3c4 e5c4 e3c3 c4d2 d1d2 h7h5 g4h5 g8h7 c3c6 a7a5 "
     "f3f4 f6f5 d2c2 e7e6 c6c7 e6e1 c1d2 e1e4 c2c6 e4f4 c6d6 f4h4 d6g6 f8g8 g6b6 h4h5 c7a7 g8d8 d2e2 d8d5 "
     "b6b7 h5g5 e2f3 g5g4 b7f7 g4g1 f3f2 g1g6 f2f3 h7h6 f7f8 g6d6 f8h8 h6g6 h8b8 d5d3 f3f2 d6d7 a7a5 g6g5 "
     "b8b6 d3d2 f2e1 d2d4 a5e5 g5f4 b6b5 d4d1 e1f2 d7d2 e5e2 g7g5 a2a4 g5g4 e2d2 d1d2 f2f1 g4g3 a4a5"},
    {"minor-pieces",
     "d2d4 g8f6 c2c4 e7e6 g1f3 f8e7 e2e3 b7b6 f1d3 d7d5 c4d5 e6d5 e1g1 e8g8 b1c3 c8g4 h2h3 g4h5 g2g4 h5g6 "
     "f3e5 g6d3 d1d3 e7b4 g4g5 f6d7 f2f4 b4c3 b2c3 d7e5 d4e5 d8d7 c1a3 f8e8 f1f2 c7c5 a1d1 d7h3 d3d5 b8c6 "
     "d5g2 h3g2 g1g2 e8d8 f2d2 d8d2 d1d2 a8d8 d2d8 c6d8 g2f3 g8f8"},
    {"pawns",
     "e2e4 c7c5 c2c3 e7e5 g1f3 b8c6 f1c4 g8f6 f3g5 d7d5 e4d5 c6a5 c4b5 c8d7 d1e2 d7b5 e2b5 f6d7 g5f3 f8d6 "
     "b5e2 e8g8 d2d3 b7b5 b2b3 c5c4 d3c4 b5c4 b3b4 a5b7 b1d2 d7b6 d2c4 d8c7 f3d2 b6d5 e1g1 d5c3 e2f3 d6b4 "
     "c1b2 e5e4 d2e4 c3e4 f3e4 f8e8 e4d4 b4f8 a1c1 b7c5 c4e3 a8d8 d4c4 c7d7 c1d1 d7a4 c4a4 c5a4 b2a1 a4c5 "
     "g2g3 c5d3 d1d2 f8b4 d2e2 d8d7 f1b1 f7f6 g1f1 e8d8 b1d1 b4c5 a1c3 c5b6 e2d2 g8f7 e3c4 d3c5 d2d7 d8d7 "
     "d1d7 c5d7 c4b6 a7b6 g3g4 f7e6 f1e2 d7e5 f2f3 b6b5 e2e3 e6d5 c3e5 f6e5"},
    // Promotions everywhere: a pawn race with queens on both sides, and a
    // queen ending that starts in check.
    {"queens",
     "g2g4 e7e6 f2f3 d7d5 d2d4 a7a6 c2c3 g7g6 e2e4 c7c5 c3c4 h7h5 g4h5 c5d4 h2h4 d5c4 h5h6 c4c3 b2c3 d4c3 "
     "e4e5 b7b5 a2a3 f7f5 h4h5 b5b4 a3a4 g6h5 f3f4 h5h4 h6h7 h4h3 h7g8q b4b3 a4a5 c3c2 f1c4 c2b1q d1f3 b3b2 "
     "c4a2 b2a1q"},
    {"queen-check",
     "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 c2c3 g8f6 d2d4 e5d4 c3d4 c5b4 b1d2 b4d2 c1d2 f6e4 d4d5 c6e7 d2a5 b7b6 "
     "d1c2 e4d6 a5b4 d6c4 c2c4 d7d6 b4c3 e8g8 e1c1 d8d7 h1e1 e7g6 h2h4 f7f6 f3d4 g6e5 c4b3 d7g4 d4e6 c8e6 "
     "d5e6 a8e8 f2f3 g4f5 e1e3 e8e7 g2g4 f5f4 c3d2 f4c4 b3c4 e5c4 e3c3 c4d2 d1d2 h7h5 g4h5 g8h7 c3c6 a7a5 "
     "f3f4 f6f5 d2c2 e7e6 c6c7 e6e1 c1d2 e1e4 c2c6 e4f4 c6d6 f4h4 d6g6 f8g8 g6b6 h4h5 c7a7 g8d8 d2e2 d8d5 "
     "b6b7 h5g5 e2f3 g5g4 b7f7 g4g1 f3f2 g1g6 f2f3 h7h6 f7f8 g6d6 f8h8 h6g6 h8b8 d5d3 f3f2 d6d7 a7a5 g6g5 "
     "b8b6 d3d2 f2e1 d2d4 a5e5 g5f4 b6b5 d4d1 e1f2 d7d2 e5e2 g7g5 a2a4 g5g4 e2d2 d1d2 f2f1 g4g3 a4a5 f4g4 "
     "b5b8 f5f4 a5a6 d2f2 f1e1 f4f3 a6a7 f2c2 e1d1 c2f2 a7a8q g4h3 b8h8 h3g2 h8f8 g2h3 f8f3 h3h2 d1e1 f2f3 "
     "a8f3 g3g2 f3g4 g2g1q"},
};
// clang-format on

inline constexpr int BENCHSIZE = sizeof(BENCHSUITE) / sizeof(BENCHSUITE[0]);

struct BENCHRESULTTYPE {
    bool PLAYED;          // a move was made for the game
    std::string MOVE;     // its coordinate text
    std::uint64_t NODES;  // calls of ALPHABETA for the decision
    double SECONDS;       // wall time of the decision alone
};

// Sets up the position afresh and clears everything the previous decision
// could leave behind for this one: the main line and killers, which order
// the moves, and the mobility sums, which the assessment reads before a ply
// generates its own. The caller gives SEND somewhere to write: APPLOG open,
// standard output wherever it wants the engine's lines.
inline BENCHRESULTTYPE RUNBENCHPOSITION(const BENCHPOSITIONTYPE& APOSITION) {
    BENCHRESULTTYPE RESULT{false, "", 0, 0.0};
    INITIALIZE();
    if (!PLAYMOVES(APOSITION.MOVES)) return RESULT;
    CLEARSEARCHMEMORY();
    INCHECK = 0;

    const std::int16_t MOVER = SIDETOMOVE;
    const std::uint64_t BEFORE = NODES;
    const auto START = std::chrono::steady_clock::now();
    COMPUTERMOVE();
    RESULT.SECONDS = std::chrono::duration<double>(std::chrono::steady_clock::now() - START).count();
    RESULT.NODES = NODES - BEFORE;
    RESULT.PLAYED = SIDETOMOVE != MOVER;
    if (RESULT.PLAYED) RESULT.MOVE = MOVENOTATION(MOVESTACK(0));
    return RESULT;
}
