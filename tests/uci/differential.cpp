// Seeded games played twice, once through pelvorn-uci the way UCI GUIs play
// a game and once through pelvorn in its XBoard dialogue, with the same
// random opponent moves, and compared move by move: the UCI program is a
// translation of UCI into the XBoard dialogue, so the engine's moves must
// be the same in every game, whichever colour it has.
//
//   pelvorn-uci-differential XBOARDENGINE UCIENGINE [--games N] [--seed S]
//                            [--jobs J] [--plies P]
//
// Each job keeps one process of each program for all its games, so the
// search's memory runs on from game to game as it does in a match. A game
// is one of:
//   - plain: "position startpos moves ..." before every "go";
//   - take-backs: now and then the GUI takes back one to four plies, which
//     is "new", "force" and the moves left in the XBoard dialogue;
//   - set-up: the start position given as a FEN, now and then, in place of
//     "startpos", which the translation takes for the same start.
// The GUI side also sends what GUIs send besides: isready, ucinewgame (not
// always), time controls, "go depth 4" with an isready while it searches,
// and "go ponder" with its ponderhit. The random moves are chosen on a board of the tests' own
// (tests/fuzz/reference_game.h), not with the engine's code.
// Ends with 0 when all games agree, 1 when one differs, 77 when a binary is
// missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/reference_game.h"

namespace {

constexpr const char* STARTFEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr double LINETIMEOUT = 30;

// A program on the other end of two pipes, read a line at a time.
class PROGRAM {
public:
    PROGRAM(const std::string& ABINARY, const std::string& ADIRECTORY) {
        int IN[2], OUT[2];
        if (pipe2(IN, O_CLOEXEC) != 0 || pipe2(OUT, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        PID = fork();
        if (PID < 0) throw std::runtime_error("fork failed");
        if (PID == 0) {
            dup2(IN[0], 0);
            dup2(OUT[1], 1);
            signal(SIGPIPE, SIG_DFL);
            if (chdir(ADIRECTORY.c_str()) != 0) _exit(127);
            execl(ABINARY.c_str(), ABINARY.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(IN[0]);
        close(OUT[1]);
        TO = IN[1];
        FROM = OUT[0];
    }
    ~PROGRAM() {
        close(TO);
        close(FROM);
        kill(PID, SIGKILL);
        waitpid(PID, nullptr, 0);
    }
    PROGRAM(const PROGRAM&) = delete;
    PROGRAM& operator=(const PROGRAM&) = delete;

    void SEND(const std::string& ALINE) {
        const std::string TEXT = ALINE + "\n";
        if (write(TO, TEXT.data(), TEXT.size()) != static_cast<ssize_t>(TEXT.size()))
            throw std::runtime_error("cannot write to the engine");
    }

    // The next line, without its line feed.
    std::string LINE() {
        const auto END = std::chrono::steady_clock::now() + std::chrono::duration<double>(LINETIMEOUT);
        for (;;) {
            const std::size_t AT = PENDING.find('\n');
            if (AT != std::string::npos) {
                std::string TEXT = PENDING.substr(0, AT);
                PENDING.erase(0, AT + 1);
                return TEXT;
            }
            const auto LEFT =
                std::chrono::duration_cast<std::chrono::milliseconds>(END - std::chrono::steady_clock::now());
            if (LEFT.count() <= 0) throw std::runtime_error("no line from the engine in time");
            pollfd P{FROM, POLLIN, 0};
            if (poll(&P, 1, static_cast<int>(LEFT.count())) <= 0) continue;
            char BUFFER[4096];
            const ssize_t N = read(FROM, BUFFER, sizeof BUFFER);
            if (N <= 0) throw std::runtime_error("the engine has ended");
            PENDING.append(BUFFER, static_cast<std::size_t>(N));
        }
    }

private:
    pid_t PID = -1;
    int TO = -1, FROM = -1;
    std::string PENDING;
};

// The engine's answer: a move, or "" when it has none (checkmated or stalemate).
std::string XBOARDANSWER(PROGRAM& AENGINE) {
    for (;;) {
        const std::string LINE = AENGINE.LINE();
        if (LINE.rfind("move ", 0) == 0) return LINE.substr(5);
        if (LINE == "# Stalemate!" || LINE.rfind("# Congratulations", 0) == 0 || LINE == "# Checkmate!") return "";
        // "# I checkmate in ..." and the like follow a move.
    }
}

std::string UCIANSWER(PROGRAM& AENGINE) {
    for (;;) {
        const std::string LINE = AENGINE.LINE();
        if (LINE.rfind("bestmove ", 0) != 0) continue;
        const std::string MOVE = LINE.substr(9, LINE.find(' ', 9) - 9);
        return MOVE == "0000" ? "" : MOVE;
    }
}

enum GAMEKIND { PLAIN, TAKEBACKS, SETUP };

struct OUTCOME {
    bool SAME = true;
    std::string REPORT;
    int ENGINEMOVES = 0;
};

// One game in both dialogues.
OUTCOME PLAYGAME(PROGRAM& AXBOARD, PROGRAM& AUCI, unsigned ASEED, int APLIES) {
    std::mt19937 RANDOM(ASEED);
    const auto CHANCE = [&](int APERCENT) { return static_cast<int>(RANDOM() % 100) < APERCENT; };
    const int ENGINESIDE = RANDOM() % 2 == 0 ? 1 : -1;
    const GAMEKIND KIND = static_cast<GAMEKIND>(RANDOM() % 3);
    const int PLIES = 8 + static_cast<int>(RANDOM() % static_cast<unsigned>(APLIES - 7));
    OUTCOME RESULT;
    std::vector<std::string> MOVES;
    std::vector<REFERENCE::POSITION> POSITIONS{REFERENCE::START()};
    const auto PLAY = [&](const std::string& ATEXT) {
        REFERENCE::MOVELIST PSEUDO;
        REFERENCE::PSEUDOMOVES(POSITIONS.back(), PSEUDO);
        const REFERENCE::DECISION D = REFERENCE::DECIDE(POSITIONS.back(), PSEUDO, ATEXT);
        if (!D.PLAYED) throw std::runtime_error("the engine played an illegal move " + ATEXT);
        REFERENCE::POSITION NEXT = POSITIONS.back();
        REFERENCE::MAKE(NEXT, D.PLAYS);
        POSITIONS.push_back(NEXT);
        MOVES.push_back(ATEXT);
    };
    const auto FAIL = [&](const std::string& AWHAT) {
        RESULT.SAME = false;
        std::string LIST;
        for (const std::string& M : MOVES) LIST += " " + M;
        RESULT.REPORT = "seed " + std::to_string(ASEED) + " (engine " + (ENGINESIDE == 1 ? "white" : "black") +
                        ", kind " + std::to_string(KIND) + "): " + AWHAT + "; moves:" + LIST;
    };

    // The new game in both dialogues.
    AXBOARD.SEND("new");
    AXBOARD.SEND("force");
    if (CHANCE(80)) AUCI.SEND("ucinewgame");
    AUCI.SEND("isready");
    while (AUCI.LINE() != "readyok") {
    }
    // After "go" the XBoard program answers every move on its own; before a
    // take-back it is put in force mode, so that it does not search a
    // position the GUI then takes back.
    bool XBOARDPLAYS = false;
    bool TAKEBACK = false;

    for (;;) {
        const REFERENCE::POSITION& NOW = POSITIONS.back();
        if (NOW.SIDE == ENGINESIDE) {
            // A take-back: the GUI sends the shorter game, the XBoard
            // dialogue starts it anew; the side to play may change.
            if (TAKEBACK) {
                TAKEBACK = false;
                const std::size_t BACK = 1 + RANDOM() % 4;
                MOVES.resize(MOVES.size() - BACK);
                POSITIONS.resize(POSITIONS.size() - BACK);
                AXBOARD.SEND("new");
                AXBOARD.SEND("force");
                for (const std::string& M : MOVES) AXBOARD.SEND(M);
                continue;
            }
            std::string POSITION =
                KIND == SETUP && CHANCE(50) ? std::string("position fen ") + STARTFEN : "position startpos";
            if (!MOVES.empty()) POSITION += " moves";
            for (const std::string& M : MOVES) POSITION += " " + M;
            AUCI.SEND(POSITION);
            const int GO = static_cast<int>(RANDOM() % 10);
            // "go infinite" deepens past the four plies, so it is not among
            // them; an "isready" during the search must change nothing.
            if (GO == 0) {
                AUCI.SEND("go depth 4");
                AUCI.SEND("isready");
            } else if (GO == 1) {
                AUCI.SEND("go ponder wtime 60000 btime 60000");
                AUCI.SEND("ponderhit");
            } else if (GO == 2) {
                AUCI.SEND("go wtime 3000 btime 2500 winc 100 binc 100 movestogo 20");
            } else {
                AUCI.SEND("go");
            }
            if (!XBOARDPLAYS) AXBOARD.SEND("go");
            XBOARDPLAYS = true;
            const std::string XMOVE = XBOARDANSWER(AXBOARD);
            const std::string UMOVE = UCIANSWER(AUCI);
            if (XMOVE != UMOVE) {
                FAIL("pelvorn plays '" + XMOVE + "', pelvorn-uci '" + UMOVE + "'");
                return RESULT;
            }
            if (XMOVE.empty()) break;
            PLAY(XMOVE);
            RESULT.ENGINEMOVES++;
        } else {
            // The game ends here, after the engine's move, so that neither
            // program has a search the other lacks.
            if (static_cast<int>(MOVES.size()) >= PLIES) break;
            REFERENCE::MOVELIST LEGAL;
            REFERENCE::LEGALMOVES(NOW, LEGAL);
            if (LEGAL.empty()) break;
            const std::string MOVE = REFERENCE::MOVETEXT(LEGAL[RANDOM() % LEGAL.size()]);
            PLAY(MOVE);
            TAKEBACK = KIND == TAKEBACKS && MOVES.size() >= 4 && CHANCE(15);
            if (TAKEBACK && XBOARDPLAYS) {
                AXBOARD.SEND("force");
                XBOARDPLAYS = false;
            }
            // When it plays, the XBoard program answers at once; the answer
            // is read at the engine's turn above.
            AXBOARD.SEND(MOVE);
        }
    }
    return RESULT;
}

}  // namespace

int main(int ARGC, char** ARGV) {
    if (ARGC < 3) {
        std::fprintf(
            stderr,
            "usage: pelvorn-uci-differential XBOARDENGINE UCIENGINE [--games N] [--seed S] [--jobs J] [--plies P]\n");
        return 2;
    }
    // Absolute, since each program starts in a directory of its own.
    const std::string XBOARDBINARY = std::filesystem::absolute(ARGV[1]).string();
    const std::string UCIBINARY = std::filesystem::absolute(ARGV[2]).string();
    int GAMES = 100, JOBS = 1, PLIES = 60;
    unsigned SEED = 1;
    for (int I = 3; I + 1 < ARGC; I += 2) {
        const std::string OPTION = ARGV[I];
        const int VALUE = std::atoi(ARGV[I + 1]);
        if (OPTION == "--games")
            GAMES = VALUE;
        else if (OPTION == "--seed")
            SEED = static_cast<unsigned>(VALUE);
        else if (OPTION == "--jobs")
            JOBS = VALUE < 1 ? 1 : VALUE;
        else if (OPTION == "--plies")
            PLIES = VALUE < 9 ? 9 : VALUE;
    }
    for (const std::string& B : {XBOARDBINARY, UCIBINARY})
        if (access(B.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "pelvorn-uci-differential: %s is missing: skipped\n", B.c_str());
            return 77;
        }
    signal(SIGPIPE, SIG_IGN);

    std::atomic<int> NEXT{0}, DIFFERENT{0}, MOVESCOMPARED{0};
    std::mutex OUTPUT;
    std::vector<std::thread> WORKERS;
    for (int J = 0; J < JOBS; J++)
        WORKERS.emplace_back([&] {
            char PATTERN[] = "/tmp/pelvorn-uci-differential-XXXXXX";
            const char* DIRECTORY = mkdtemp(PATTERN);
            if (DIRECTORY == nullptr) {
                DIFFERENT++;
                return;
            }
            try {
                PROGRAM XBOARD(XBOARDBINARY, DIRECTORY), UCI(UCIBINARY, DIRECTORY);
                XBOARD.SEND("xboard");
                XBOARD.SEND("protover 2");
                UCI.SEND("uci");
                while (UCI.LINE() != "uciok") {
                }
                for (int G = NEXT++; G < GAMES; G = NEXT++) {
                    const OUTCOME RESULT = PLAYGAME(XBOARD, UCI, SEED + static_cast<unsigned>(G), PLIES);
                    MOVESCOMPARED += RESULT.ENGINEMOVES;
                    if (!RESULT.SAME) {
                        DIFFERENT++;
                        std::lock_guard<std::mutex> LOCK(OUTPUT);
                        std::fprintf(stderr, "differ: %s\n", RESULT.REPORT.c_str());
                        // The search memories have parted: later games of this job prove nothing.
                        break;
                    }
                }
                XBOARD.SEND("quit");
                UCI.SEND("quit");
            } catch (const std::exception& E) {
                DIFFERENT++;
                std::lock_guard<std::mutex> LOCK(OUTPUT);
                std::fprintf(stderr, "failed: %s\n", E.what());
            }
            std::filesystem::remove_all(DIRECTORY);
        });
    for (std::thread& W : WORKERS) W.join();
    std::printf("%d games from seed %u, %d engine moves compared, %d differing\n", GAMES, SEED, MOVESCOMPARED.load(),
                DIFFERENT.load());
    return DIFFERENT == 0 ? 0 : 1;
}
