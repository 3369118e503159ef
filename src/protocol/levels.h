// The strength of each search depth, measured: the one table that
// pelvorn-uci's UCI_Elo reads and that the README and pelvorn-uci(6) quote.
//
// Ratings are on stockfish's UCI_Elo scale. Depth 4 is pelvorn's own
// strength (about 1620, from the project's strength ladder). The others
// come from a short ladder of pelvorn-uci at each depth against
// pelvorn-uci at depth 4 (tools/match, both colours of every opening of
// tools/match/openings.txt), the difference added to 1620; few games, so
// they are rough (about +-60) until the full ladder measures each level.
#pragma once

#include <cstdint>

struct LEVELTYPE {
    std::int16_t DEPTH;
    std::int16_t ELO;
};

constexpr LEVELTYPE LEVELS[] = {
    {1, 1000}, {2, 1250}, {3, 1450}, {4, 1620}, {5, 1750}, {6, 1850}, {7, 1930}, {8, 2000}, {9, 2060},
};
