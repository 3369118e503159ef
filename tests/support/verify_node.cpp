// Linked into the engine itself in a verify build: the search and the
// re-rooting call VERIFYNODE, which holds every fast form against its plain
// form in the position on the board and stops the program at the first
// disagreement.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/oracle.h"
#include "board/verify.h"

void VERIFYNODE(SCORETYPE AALPHA, SCORETYPE ABETA) {
    const std::string PROBLEMS = COMPAREFASTFORMS(AALPHA, ABETA);
    if (PROBLEMS.empty()) return;
    std::fprintf(stderr, "pelvorn: a fast form disagrees with its plain form: %s\n", PROBLEMS.c_str());
    std::abort();
}
