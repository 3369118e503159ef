// Runs fuzz inputs through two builds of the engine, the real binaries,
// each input in a fresh temporary directory with the input as standard
// input, and compares what they did byte for byte: standard output,
// standard error, "pelvorn.log" (all but its banner line, which names the
// word size) and the exit status.
//
//   pelvorn-compare-builds FIRST SECOND [--jobs N] [--commands N]
//                          [--sessions DIR]... [--moves DIR]...
//                          [--games N [--seed S]]
//
// --sessions: each file is a command stream as it is (the session and
// reader targets' inputs). --moves: each file is a move-input target's
// input, run as the session of its steps: "force", then each text or "new"
// on a line of its own. --commands N runs only the first N commands of
// each input (the engine pauses 10 ms after each). --games N adds N
// seeded games, five to an engine process: a random opening of up to
// eleven legal plies (drawn on the tests' own board, reference_game.h),
// then the engine plays both sides for thirty plies, its assessment shown
// after each; --commands does not cut them. Ends with 0 when all agree, 1
// when some differ, 77 when a binary is missing.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "move_steps.h"
#include "reading_rules.h"
#include "reference_game.h"
#include "support/engine_process.h"

namespace {

namespace fs = std::filesystem;

struct INPUT {
    std::string NAME;
    std::string BYTES;  // the command stream
};

// The session a move-input target's input stands for.
std::string MOVESESSION(const std::string& ABYTES) {
    const auto* DATA = reinterpret_cast<const std::uint8_t*>(ABYTES.data());
    std::string SESSION = "force\n";
    for (const MOVESTEPS::STEP& S : MOVESTEPS::ALLSTEPS(DATA, ABYTES.size()))
        SESSION += (S.NEW ? "new" : S.TEXT) + "\n";
    return SESSION;
}

// AGAMES seeded games from ASEED on, GAMESPERINPUT to an input: "new", a
// random opening, then "go" and "display-assessment" for each engine ply.
std::vector<INPUT> SEEDEDGAMES(int AGAMES, unsigned ASEED) {
    constexpr int GAMESPERINPUT = 5, MAXOPENING = 11, ENGINEPLIES = 30;
    std::vector<INPUT> INPUTS;
    for (int FIRSTGAME = 0; FIRSTGAME < AGAMES; FIRSTGAME += GAMESPERINPUT) {
        const int LASTGAME = std::min(AGAMES, FIRSTGAME + GAMESPERINPUT) - 1;
        INPUT IN{"seeded games " + std::to_string(ASEED + FIRSTGAME) + " to " + std::to_string(ASEED + LASTGAME), ""};
        for (int GAME = FIRSTGAME; GAME <= LASTGAME; GAME++) {
            std::mt19937 RANDOM(ASEED + static_cast<unsigned>(GAME));
            REFERENCE::POSITION POSITION = REFERENCE::START();
            IN.BYTES += "new\n";
            const int OPENING = static_cast<int>(RANDOM() % (MAXOPENING + 1));
            for (int PLY = 0; PLY < OPENING; PLY++) {
                REFERENCE::MOVELIST MOVES;
                REFERENCE::LEGALMOVES(POSITION, MOVES);
                if (MOVES.empty()) break;
                const REFERENCE::MOVE& MOVE = MOVES.MOVES[RANDOM() % MOVES.size()];
                IN.BYTES += REFERENCE::MOVETEXT(MOVE) + "\n";
                REFERENCE::MAKE(POSITION, MOVE);
            }
            for (int PLY = 0; PLY < ENGINEPLIES; PLY++) IN.BYTES += "go\ndisplay-assessment\n";
        }
        IN.BYTES += "display-board\nquit\n";
        INPUTS.push_back(IN);
    }
    return INPUTS;
}

// The first ACOMMANDS commands of a stream, as a pipe reads them.
std::string FIRSTCOMMANDS(const std::string& ABYTES, std::size_t ACOMMANDS) {
    const std::vector<READINGRULES::READING> READINGS = READINGRULES::PIPEREADINGS(ABYTES);
    if (READINGS.size() <= ACOMMANDS) return ABYTES;
    return ABYTES.substr(0, READINGS[ACOMMANDS - 1].END);
}

std::vector<std::string> FILESIN(const std::string& ADIRECTORY) {
    std::vector<std::string> FILES;
    if (!fs::is_directory(ADIRECTORY)) return FILES;
    for (const fs::directory_entry& ENTRY : fs::directory_iterator(ADIRECTORY))
        if (ENTRY.is_regular_file() && ENTRY.path().filename().string()[0] != '.')
            FILES.push_back(ENTRY.path().string());
    std::sort(FILES.begin(), FILES.end());
    return FILES;
}

// The log without its first line.
std::string AFTERBANNER(const std::string& ALOG) {
    const std::size_t END = ALOG.find('\n');
    return END == std::string::npos ? "" : ALOG.substr(END + 1);
}

std::string BANNEROF(const std::string& ABINARY) {
    const std::string LOG = runEngine("", "", 30, ABINARY).log;
    return LOG.substr(0, LOG.find('\n'));
}

// Where two texts first differ, shown as the line around it.
std::string FIRSTDIFFERENCE(const std::string& AONE, const std::string& ATWO) {
    std::size_t AT = 0;
    while (AT < AONE.size() && AT < ATWO.size() && AONE[AT] == ATWO[AT]) AT++;
    const std::size_t LINESTART = AT == 0 ? 0 : AONE.rfind('\n', AT - 1) + 1;
    // Built by appending: GCC 12 warns falsely about "'" + a string.
    auto LINEOF = [&](const std::string& ATEXT) {
        if (LINESTART >= ATEXT.size()) return std::string("(end)");
        std::string SHOWN = "'";
        SHOWN += ATEXT.substr(LINESTART, std::min<std::size_t>(ATEXT.find('\n', LINESTART) - LINESTART, 120));
        SHOWN += "'";
        return SHOWN;
    };
    return "at byte " + std::to_string(AT) + ": " + LINEOF(AONE) + " against " + LINEOF(ATWO);
}

// "" when the two runs agree, else what differs.
std::string COMPARE(const EngineRun& AONE, const EngineRun& ATWO) {
    if (AONE.timedOut || ATWO.timedOut) return "a run did not end in time";
    std::string TEXT;
    if (AONE.status != ATWO.status || AONE.signal != ATWO.signal)
        TEXT += "exit status " + std::to_string(AONE.status) + "/" + std::to_string(AONE.signal) + " against " +
                std::to_string(ATWO.status) + "/" + std::to_string(ATWO.signal) + "; ";
    if (AONE.out != ATWO.out) TEXT += "standard output differs " + FIRSTDIFFERENCE(AONE.out, ATWO.out) + "; ";
    if (AONE.err != ATWO.err) TEXT += "standard error differs " + FIRSTDIFFERENCE(AONE.err, ATWO.err) + "; ";
    const std::string LOGONE = AFTERBANNER(AONE.log), LOGTWO = AFTERBANNER(ATWO.log);
    if (LOGONE != LOGTWO) TEXT += "the log differs " + FIRSTDIFFERENCE(LOGONE, LOGTWO) + "; ";
    return TEXT;
}

[[noreturn]] void USAGE() {
    std::fputs(
        "usage: pelvorn-compare-builds FIRST SECOND [--jobs N] [--commands N]"
        " [--sessions DIR]... [--moves DIR]... [--games N [--seed S]]\n",
        stderr);
    std::exit(2);
}

}  // namespace

int main(int AARGC, char** AARGV) {
    if (AARGC < 3) USAGE();
    // Absolute, since each run starts in a directory of its own.
    const std::string FIRST = fs::absolute(AARGV[1]).string(), SECOND = fs::absolute(AARGV[2]).string();
    unsigned JOBS = 8;
    std::size_t COMMANDS = 0;
    std::vector<INPUT> INPUTS;
    int GAMES = 0;
    unsigned SEED = 1;
    for (int I = 3; I < AARGC; I++) {
        const std::string OPTION = AARGV[I];
        if (I + 1 >= AARGC) USAGE();
        const std::string VALUE = AARGV[++I];
        if (OPTION == "--jobs") {
            JOBS = static_cast<unsigned>(std::max(1, std::atoi(VALUE.c_str())));
        } else if (OPTION == "--commands") {
            COMMANDS = static_cast<std::size_t>(std::max(0, std::atoi(VALUE.c_str())));
        } else if (OPTION == "--games") {
            GAMES = std::max(0, std::atoi(VALUE.c_str()));
        } else if (OPTION == "--seed") {
            SEED = static_cast<unsigned>(std::strtoul(VALUE.c_str(), nullptr, 10));
        } else if (OPTION == "--sessions" || OPTION == "--moves") {
            for (const std::string& PATH : FILESIN(VALUE)) {
                const std::string BYTES = readFile(PATH);
                INPUTS.push_back({PATH, OPTION == "--moves" ? MOVESESSION(BYTES) : BYTES});
            }
        } else {
            USAGE();
        }
    }
    for (const std::string& BINARY : {FIRST, SECOND})
        if (access(BINARY.c_str(), X_OK) != 0) {
            std::printf("compare-builds: skipped, no engine at %s\n", BINARY.c_str());
            return 77;
        }
    // The banners must differ, and only in the word size: two builds of the
    // same sources, not one binary twice.
    const std::string BANNERONE = BANNEROF(FIRST), BANNERTWO = BANNEROF(SECOND);
    std::printf("compare-builds: %s\n                against %s\n", BANNERONE.c_str(), BANNERTWO.c_str());
    auto WORDSIZEASIDE = [](std::string ABANNER) {
        for (const char* SIZE : {"64-bit", "32-bit"})
            if (const std::size_t AT = ABANNER.find(SIZE); AT != std::string::npos) ABANNER.replace(AT, 6, "NN-bit");
        return ABANNER;
    };
    if (BANNERONE.empty() || BANNERONE == BANNERTWO || WORDSIZEASIDE(BANNERONE) != WORDSIZEASIDE(BANNERTWO)) {
        std::printf("compare-builds: these are not the two builds of one engine\n");
        return 1;
    }
    if (COMMANDS > 0)
        for (INPUT& IN : INPUTS) IN.BYTES = FIRSTCOMMANDS(IN.BYTES, COMMANDS);
    for (INPUT& IN : SEEDEDGAMES(GAMES, SEED)) INPUTS.push_back(std::move(IN));
    if (INPUTS.empty()) {
        std::printf("compare-builds: no inputs\n");
        return 1;
    }

    // The engine mostly sleeps between commands, so many run at once.
    std::atomic<std::size_t> NEXT{0}, DIFFERENT{0};
    std::mutex PRINTING;
    auto WORKER = [&] {
        for (std::size_t I = NEXT++; I < INPUTS.size(); I = NEXT++) {
            const EngineRun ONE = runEngine(INPUTS[I].BYTES, "", 300, FIRST);
            const EngineRun TWO = runEngine(INPUTS[I].BYTES, "", 300, SECOND);
            const std::string DIFFERENCE = COMPARE(ONE, TWO);
            if (DIFFERENCE.empty()) continue;
            DIFFERENT++;
            const std::lock_guard<std::mutex> LOCK(PRINTING);
            std::printf("DIFFERENT %s: %s\n", INPUTS[I].NAME.c_str(), DIFFERENCE.c_str());
        }
    };
    std::vector<std::thread> WORKERS;
    for (unsigned J = 0; J < JOBS; J++) WORKERS.emplace_back(WORKER);
    for (std::thread& W : WORKERS) W.join();

    std::size_t TOTALCOMMANDS = 0;
    for (const INPUT& IN : INPUTS) TOTALCOMMANDS += READINGRULES::PIPEREADINGS(IN.BYTES).size();
    std::printf("compare-builds: %zu inputs (%zu commands) compared, %zu differ\n", INPUTS.size(), TOTALCOMMANDS,
                DIFFERENT.load());
    return DIFFERENT == 0 ? 0 : 1;
}
