// The strength of each search depth, measured: the one table that
// pelvorn-uci's UCI_Elo reads and that the README and pelvorn-uci(6) quote.
//
// Ratings are on stockfish's UCI_Elo scale. Depth 4 is pelvorn's own
// strength, 1623, from the strength ladder in the README. The other depths
// come from a short ladder of our own, until the full ladder rates each
// level against stockfish: pelvorn-uci at that depth against pelvorn-uci at
// depth 4 (tools/match, the openings of tools/match/openings.txt with both
// colours; 120 games at depth 6, 100 at depths 3 and 7, 80 at depths 1, 2
// and 5), the Elo difference added to 1623. Games against itself
// widen the gaps, and so few games leave each figure uncertain by 60 to
// 150 points. Depths 8 and 9 are not measured: UCI_Elo does not choose them.
#pragma once

#include <cstdint>

struct LEVELTYPE {
    std::int16_t DEPTH;
    std::int16_t ELO;
};

// depth: score against depth 4 (+won =drawn -lost)
constexpr LEVELTYPE LEVELS[] = {
    {1, 1170},  // +0 =11 -69
    {2, 1361},  // +0 =29 -51
    {3, 1423},  // +4 =40 -56
    {4, 1623},  // the strength ladder
    {5, 1832},  // +46 =31 -3
    {6, 1887},  // +79 =39 -2
    {7, 2025},  // +84 =14 -2
};
