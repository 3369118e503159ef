// The includes between the files of src/: every layer points down, the board
// has no loop of its own, and the only loop is the main program with the
// front ends, which write through its SEND. A file and its header count as
// one unit ("board/state"), since a call goes through the header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace {

using FILETEXTS = std::map<std::string, std::string>;        // path under src/ -> text
using GRAPH = std::map<std::string, std::set<std::string>>;  // unit -> the units it includes
using UNITSET = std::set<std::string>;

std::string UNITOF(const std::string& APATH) { return APATH.substr(0, APATH.rfind('.')); }

// Every unit, and an edge for each #include "x" that names a file of the set.
GRAPH INCLUDEGRAPH(const FILETEXTS& AFILES) {
    GRAPH EDGES;
    for (const auto& [PATH, TEXT] : AFILES) {
        const std::string FROM = UNITOF(PATH);
        EDGES[FROM];
        std::istringstream LINES(TEXT);
        for (std::string LINE; std::getline(LINES, LINE);) {
            const std::string PREFIX = "#include \"";
            if (LINE.rfind(PREFIX, 0) != 0) continue;
            const std::string NAME = LINE.substr(PREFIX.size(), LINE.find('"', PREFIX.size()) - PREFIX.size());
            if (AFILES.count(NAME) != 0 && UNITOF(NAME) != FROM) EDGES[FROM].insert(UNITOF(NAME));
        }
    }
    return EDGES;
}

UNITSET REACHED(const GRAPH& AEDGES, const std::string& AFROM) {
    UNITSET SEEN;
    std::set<std::string> TODO = {AFROM};
    while (!TODO.empty()) {
        const std::string UNIT = *TODO.begin();
        TODO.erase(TODO.begin());
        for (const std::string& NEXT : AEDGES.at(UNIT))
            if (SEEN.insert(NEXT).second) TODO.insert(NEXT);
    }
    return SEEN;
}

// The loops of the graph: each a set of two or more units that all reach
// one another.
std::set<UNITSET> LOOPS(const GRAPH& AEDGES) {
    std::map<std::string, UNITSET> REACH;
    for (const auto& [UNIT, TARGETS] : AEDGES) REACH[UNIT] = REACHED(AEDGES, UNIT);
    std::set<UNITSET> FOUND;
    for (const auto& [UNIT, TARGETS] : AEDGES) {
        UNITSET LOOP = {UNIT};
        for (const std::string& OTHER : REACH[UNIT])
            if (REACH[OTHER].count(UNIT) != 0) LOOP.insert(OTHER);
        if (LOOP.size() > 1) FOUND.insert(LOOP);
    }
    return FOUND;
}

FILETEXTS SOURCES() {
    FILETEXTS FILES;
    const std::filesystem::path ROOT = std::filesystem::path(PELVORN_SOURCE_DIR) / "src";
    for (const auto& ENTRY : std::filesystem::recursive_directory_iterator(ROOT)) {
        const std::string EXTENSION = ENTRY.path().extension().string();
        if (!ENTRY.is_regular_file() || (EXTENSION != ".h" && EXTENSION != ".cpp")) continue;
        std::ifstream IN(ENTRY.path());
        std::ostringstream TEXT;
        TEXT << IN.rdbuf();
        FILES[std::filesystem::relative(ENTRY.path(), ROOT).generic_string()] = TEXT.str();
    }
    return FILES;
}

// Lower layers first; the main programs and version.h sit above them all.
int LAYEROF(const std::string& AUNIT) {
    for (const auto& [PREFIX, LAYER] :
         {std::pair{"board/", 0}, std::pair{"evaluation/", 1}, std::pair{"search/", 2}, std::pair{"protocol/", 3}})
        if (AUNIT.rfind(PREFIX, 0) == 0) return LAYER;
    return 4;
}

bool INMAINLOOP(const std::string& AUNIT) { return AUNIT == "pelvorn" || LAYEROF(AUNIT) == 3; }

}  // namespace

TEST(Layers, TheOldBoardLoopIsFound) {
    // The board before the game room: the reset beside the tables called the
    // piece sets and the move stack, which both read the tables.
    const FILETEXTS FILES = {
        {"board/state.h", ""},
        {"board/state.cpp",
         "#include \"board/state.h\"\n#include \"board/pieces.h\"\n#include \"board/movestack.h\"\n"},
        {"board/pieces.h", "#include \"board/state.h\"\n"},
        {"board/pieces.cpp", "#include \"board/pieces.h\"\n"},
        {"board/movestack.h", "#include \"board/state.h\"\n"},
        {"board/movegen.cpp", "#include \"board/movestack.h\"\n#include <cstdint>\n"},
    };
    const std::set<UNITSET> EXPECTED = {{"board/movestack", "board/pieces", "board/state"}};
    EXPECT_EQ(LOOPS(INCLUDEGRAPH(FILES)), EXPECTED);
}

TEST(Layers, OnlyTheMainProgramAndTheFrontEndsFormALoop) {
    const GRAPH EDGES = INCLUDEGRAPH(SOURCES());
    ASSERT_TRUE(EDGES.count("board/state") == 1 && EDGES.count("board/game") == 1)
        << "no sources under " << PELVORN_SOURCE_DIR;
    for (const UNITSET& LOOP : LOOPS(EDGES)) {
        std::string NAMES;
        bool OUTSIDE = false;
        for (const std::string& UNIT : LOOP) {
            NAMES += " " + UNIT;
            OUTSIDE = OUTSIDE || !INMAINLOOP(UNIT);
        }
        EXPECT_FALSE(OUTSIDE) << "loop:" << NAMES;
    }
}

TEST(Layers, IncludesPointDown) {
    // The edges that point up, each for a reason.
    const std::set<std::pair<std::string, std::string>> UPWARDS = {
        // The move stack scores a move by the search's main line and killers
        // as it pushes it: a second pass in the search would cost more.
        {"board/movestack", "search/ordering"},
    };
    for (const auto& [FROM, TARGETS] : INCLUDEGRAPH(SOURCES()))
        for (const std::string& TO : TARGETS) {
            // The front ends write through SEND and read the name.
            if (LAYEROF(FROM) == 3 && (TO == "pelvorn" || TO == "version")) continue;
            if (LAYEROF(TO) > LAYEROF(FROM)) {
                EXPECT_EQ(UPWARDS.count({FROM, TO}), 1u) << FROM << " includes " << TO;
            }
        }
}
