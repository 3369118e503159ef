// The strength of each search depth, measured: pelvorn-uci's UCI_Elo
// chooses the depth whose rating is nearest. The table is docs/levels.json,
// which the page's level chooser and the README read too; the build writes
// its rated levels, shallowest first, into levels_table.h. docs/strength.md
// says how they were measured.
#pragma once

#include <cstdint>

struct LEVELTYPE {
    std::int16_t DEPTH;
    std::int16_t ELO;
};

#include "protocol/levels_table.h"
