#include "protocol/uci.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <vector>

#include "board/fen.h"
#include "board/game.h"
#include "board/makemove.h"
#include "board/movestack.h"
#include "board/perft.h"
#include "board/scores.h"
#include "board/state.h"
#include "pelvorn.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"
#include "search/decision.h"
#include "version.h"

namespace {

// The longest line read; a position of a game of thousands of moves is far shorter.
constexpr std::size_t MAXLINE = std::size_t{1} << 20;
// The longest piece of the GUI's text that an "info string" repeats.
constexpr std::size_t SHOWNLIMIT = 60;
// The kept start of the start position, however it came.
constexpr std::string_view STARTKEY = "startpos";

// ---- The engine state's history ------------------------------------------------------

// How the engine state's game began: "startpos", the first four fields of a
// FEN joined by single blanks, or "" when nothing is known of it.
std::string KEPTSTART = std::string(STARTKEY);
// Every move the engine state has played since then: the GUI's, as it wrote
// them, and the engine's own bestmoves.
std::vector<std::string> KEPTMOVES;

bool DEBUGMODE = false;
// The transcript, when "Debug Log File" names one; otherwise the engine's
// own log lines go to a sink.
std::FILE* DEBUGLOG = nullptr;
std::FILE* SINK = nullptr;

// A bestmove held back by "go infinite" or "go ponder" until "stop" or "ponderhit".
bool HELD = false;
std::string HELDLINE;

// The writer of the program: one line to standard output, flushed.
void WRITESTANDARD(std::string_view ALINE) {
    // Writes are not checked: a GUI that has gone away is no reason to stop.
    std::fwrite(ALINE.data(), 1, ALINE.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::FILE* OPENREGULARFILE(const std::string& ANAME) {
    // The name is the GUI's: opened as given, never through a shell, and
    // only as a plain file, so that no device or pipe is written to.
    const int FD = open(ANAME.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (FD < 0) return nullptr;
    struct stat STATUS {};
    if (fstat(FD, &STATUS) != 0 || !S_ISREG(STATUS.st_mode)) {
        close(FD);
        return nullptr;
    }
    fcntl(FD, F_SETFL, fcntl(FD, F_GETFL) & ~O_NONBLOCK);
    std::FILE* LOGFILE = fdopen(FD, "w");
    if (LOGFILE == nullptr) close(FD);
    return LOGFILE;
}

// One line of the transcript, when there is one, flushed at once.
void TRANSCRIBE(std::string_view APREFIX, std::string_view ALINE) {
    if (DEBUGLOG == nullptr) return;
    std::fwrite(APREFIX.data(), 1, APREFIX.size(), DEBUGLOG);
    std::fwrite(ALINE.data(), 1, ALINE.size(), DEBUGLOG);
    std::fputc('\n', DEBUGLOG);
    std::fflush(DEBUGLOG);
}

// Every protocol line goes out here: to the GUI, then to the transcript.
void SENDLINE(std::string_view ALINE) {
    UCIWRITER(ALINE);
    TRANSCRIBE("<- ", ALINE);
}

// The GUI's text as an "info string" may repeat it: printable, and short.
std::string SHOWN(std::string_view ATEXT) {
    std::string TEXT;
    for (std::size_t I = 0; I < ATEXT.size() && I < SHOWNLIMIT; I++) {
        const unsigned char C = static_cast<unsigned char>(ATEXT[I]);
        TEXT += C >= 0x20 && C < 0x7f ? static_cast<char>(C) : '?';
    }
    if (ATEXT.size() > SHOWNLIMIT) TEXT += "...";
    return TEXT;
}

void INFOSTRING(const std::string& ATEXT) { SENDLINE("info string " + ATEXT); }

// UCI's words are separated by any white space.
bool ISBLANK(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\v' || C == '\f'; }

// The words of a line, as views into it.
std::vector<std::string_view> WORDSOF(std::string_view ALINE) {
    std::vector<std::string_view> WORDS;
    std::size_t I = 0;
    while (I < ALINE.size()) {
        if (ISBLANK(ALINE[I])) {
            I++;
            continue;
        }
        std::size_t END = I;
        while (END < ALINE.size() && !ISBLANK(ALINE[END])) END++;
        WORDS.push_back(ALINE.substr(I, END - I));
        I = END;
    }
    return WORDS;
}

std::string TRIMMED(std::string_view ATEXT) {
    std::size_t FIRST = 0, LAST = ATEXT.size();
    while (FIRST < LAST && ISBLANK(ATEXT[FIRST])) FIRST++;
    while (LAST > FIRST && ISBLANK(ATEXT[LAST - 1])) LAST--;
    return std::string(ATEXT.substr(FIRST, LAST - FIRST));
}

// Words AFIRST up to AEND, joined by single blanks.
std::string JOINED(const std::vector<std::string_view>& AWORDS, std::size_t AFIRST, std::size_t AEND) {
    std::string TEXT;
    for (std::size_t I = AFIRST; I < AEND && I < AWORDS.size(); I++) {
        if (I > AFIRST) TEXT += ' ';
        TEXT += AWORDS[I];
    }
    return TEXT;
}

std::string LOWERED(std::string_view ATEXT) {
    std::string TEXT(ATEXT);
    for (char& C : TEXT)
        if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    return TEXT;
}

// Where the engine's own log lines (a refused move's check notice) go.
void POINTAPPLOG() { APPLOG = DEBUGLOG != nullptr ? DEBUGLOG : SINK; }

void CLOSELOG() {
    if (DEBUGLOG != nullptr) std::fclose(DEBUGLOG);
    DEBUGLOG = nullptr;
    POINTAPPLOG();
}

// Sends a bestmove that "go infinite" or "go ponder" held back.
void RELEASEHELD() {
    if (!HELD) return;
    HELD = false;
    SENDLINE(HELDLINE);
}

// ---- Moves --------------------------------------------------------------------------

// Plays one move of a "moves" list for the side to move, as the XBoard
// program plays a move it is sent; the fault when it cannot.
std::string PLAYGUIMOVE(std::string_view AMOVE) {
    const bool FORM = (AMOVE.size() == 4 || AMOVE.size() == 5) && FIELDNUMBER(AMOVE) != 0 &&
                      FIELDNUMBER(AMOVE.substr(2)) != 0 &&
                      (AMOVE.size() == 4 || std::string_view("qrbn").find(AMOVE[4]) != std::string_view::npos);
    if (!FORM) return "malformed move " + SHOWN(AMOVE);
    const std::int16_t LFROM = FIELDNUMBER(AMOVE);
    const std::int16_t LTO = FIELDNUMBER(AMOVE.substr(2));
    const bool PROMOTES = BOARD(LFROM) == PAWN * SIDETOMOVE && (SIDETOMOVE == 1 ? LTO >= A8 : LTO <= H1);
    if (AMOVE.size() == 5 && !PROMOTES) return "illegal move " + SHOWN(AMOVE) + " (not a promotion)";
    // A promotion without its piece is to a queen, as the move input reads it.
    if (INPUTMOVE(AMOVE) != 1) return "illegal move " + SHOWN(AMOVE);
    KEPTMOVES.emplace_back(AMOVE);
    return "";
}

// Whether a piece of side ASIDE attacks ASQUARE on the board copy AB: the
// ray walk, for a line replayed away from the engine's own board.
bool ATTACKEDON(const std::int16_t* AB, int ASQUARE, std::int16_t ASIDE) {
    if (AB[ASQUARE - RANKSTEP * ASIDE + 1] == PAWN * ASIDE || AB[ASQUARE - RANKSTEP * ASIDE - 1] == PAWN * ASIDE)
        return true;
    for (int I = 8; I <= 15; I++)
        if (AB[ASQUARE + OFFSET(I)] == KNIGHT * ASIDE) return true;
    for (int I = 0; I <= 7; I++) {
        int SQUARE = ASQUARE + OFFSET(I);
        int STEPS = 1;
        while (AB[SQUARE] == EMPTY) {
            SQUARE += OFFSET(I);
            STEPS++;
        }
        const std::int16_t PIECE = AB[SQUARE];
        if (PIECE == BORDER || PIECE * ASIDE <= 0) continue;
        const int KIND = PIECE < 0 ? -PIECE : PIECE;
        if (KIND == KING ? STEPS == 1 : I >= FIGOFFSET(KIND).START && I <= FIGOFFSET(KIND).ENDS) return true;
    }
    return false;
}

// The main line of an iteration in coordinates, replayed on a copy of the
// root board so that a pawn reaching the last rank gets its letter: the
// root move's own when it is the move played, else a queen. The line ends
// early at a move that the copy shows cannot be one, or that leaves its
// own king attacked. The engine's own state is not touched: a generation
// would change the search's memory.
std::string LINETEXT(const FROMTOTYPE* ALINE, const std::int16_t* AROOT, std::int16_t ASIDE, const MOVETYPE* APLAYED,
                     int& AMOVES) {
    std::int16_t B[120];
    std::copy(AROOT, AROOT + 120, B);
    std::string TEXT;
    AMOVES = 0;
    std::int16_t SIDE = ASIDE;
    for (int I = 0; I <= MAXPLY && ALINE[I].FROMFIELD != 0; I++) {
        const int F = ALINE[I].FROMFIELD, T = ALINE[I].TOFIELD;
        if (F < A1 || F > H8 || T < A1 || T > H8 || B[F] == BORDER || B[T] == BORDER) break;
        const std::int16_t PIECE = B[F];
        if (PIECE == EMPTY || (PIECE > 0) != (SIDE == 1) || (B[T] != EMPTY && (B[T] > 0) == (SIDE == 1)) ||
            B[T] == KING || B[T] == -KING)
            break;
        std::string MOVE = FIELDNOTATION(static_cast<std::int16_t>(F)) + FIELDNOTATION(static_cast<std::int16_t>(T));
        std::int16_t LANDS = PIECE;
        if (PIECE == PAWN * SIDE && (SIDE == 1 ? T >= A8 : T <= H1)) {
            char LETTER = 'q';
            if (I == 0 && APLAYED != nullptr && APLAYED->FROMFIELD == F && APLAYED->TOFIELD == T &&
                APLAYED->PROMOTEDPIECE != 0)
                LETTER = static_cast<char>(FIGSYMBOL(APLAYED->PROMOTEDPIECE) - 'A' + 'a');
            MOVE += LETTER;
            const std::int16_t KIND = LETTER == 'n' ? KNIGHT : LETTER == 'b' ? BISHOP : LETTER == 'r' ? ROOK : QUEEN;
            LANDS = static_cast<std::int16_t>(KIND * SIDE);
        }
        // En passant: a pawn's diagonal step to an empty square takes the pawn beside it.
        if (PIECE == PAWN * SIDE && (T - F) % RANKSTEP != 0 && B[T] == EMPTY) B[T - SIDE * RANKSTEP] = EMPTY;
        // Castling: the king's two-square step brings its rook across.
        if (PIECE == KING * SIDE && T - F == 2) std::swap(B[F + 1], B[F + 3]);
        if (PIECE == KING * SIDE && F - T == 2) std::swap(B[F - 1], B[F - 4]);
        B[T] = LANDS;
        B[F] = EMPTY;
        // A move that leaves its own king attacked ends the line: it stands
        // there only as the search's proof of a mate or a stalemate.
        int KINGSQUARE = 0;
        for (int S = A1; S <= H8; S++)
            if (B[S] == KING * SIDE) KINGSQUARE = S;
        if (KINGSQUARE == 0 || ATTACKEDON(B, KINGSQUARE, static_cast<std::int16_t>(-SIDE))) break;
        SIDE = static_cast<std::int16_t>(-SIDE);
        TEXT += (AMOVES++ == 0 ? "" : " ") + MOVE;
    }
    return TEXT;
}

// An iteration's value in UCI's terms: centipawns, or mate in moves,
// positive when the engine mates.
std::string SCORETEXT(std::int16_t AVALUE) {
    if (AVALUE >= MATEBOUND) return "mate " + std::to_string((-MATED(1) - AVALUE) / 2 + 1);
    if (AVALUE <= -MATEBOUND) return "mate " + std::to_string(-std::max(1, (AVALUE - MATED(0)) / 2));
    return "cp " + std::to_string(AVALUE);
}

// ---- Commands ------------------------------------------------------------------------

void HANDSHAKE() {
    SENDLINE("id name " PELVORN_NAME);
    SENDLINE("id author the Pelvorn developers");
    SENDLINE("option name Debug Log File type string default ");
    SENDLINE("uciok");
}

// "setoption name N [value V]", ALINE from the command word on.
void SETOPTION(std::string_view ALINE, const std::vector<std::string_view>& AWORDS) {
    // The name runs from "name" to "value"; the value is the rest of the line as written.
    std::size_t NAMEAT = 0, VALUEAT = 0;
    for (std::size_t I = 1; I < AWORDS.size(); I++) {
        if (NAMEAT == 0 && AWORDS[I] == "name")
            NAMEAT = I;
        else if (NAMEAT != 0 && AWORDS[I] == "value") {
            VALUEAT = I;
            break;
        }
    }
    if (NAMEAT == 0) {
        INFOSTRING("setoption needs a name");
        return;
    }
    const auto OFFSET = [&](std::string_view AWORD) { return static_cast<std::size_t>(AWORD.data() - ALINE.data()); };
    const std::size_t NAMESTART = OFFSET(AWORDS[NAMEAT]) + 4;
    const std::size_t NAMEEND = VALUEAT != 0 ? OFFSET(AWORDS[VALUEAT]) : ALINE.size();
    const std::string NAME = TRIMMED(ALINE.substr(NAMESTART, NAMEEND - NAMESTART));
    std::string VALUE = VALUEAT != 0 ? TRIMMED(ALINE.substr(OFFSET(AWORDS[VALUEAT]) + 5)) : "";
    // Option names are read without regard to case or the blanks between words.
    const std::vector<std::string_view> NAMEWORDS = WORDSOF(NAME);
    if (LOWERED(JOINED(NAMEWORDS, 0, NAMEWORDS.size())) != "debug log file") {
        INFOSTRING("unknown option " + SHOWN(NAME) + ", nothing changed");
        return;
    }
    if (VALUE == "<empty>") VALUE.clear();
    CLOSELOG();
    if (VALUE.empty()) return;
    for (char C : VALUE)
        if (static_cast<unsigned char>(C) < 0x20) {
            INFOSTRING("debug log file name holds a control character, no log");
            return;
        }
    DEBUGLOG = UCIOPENFILE(VALUE);
    POINTAPPLOG();
    if (DEBUGLOG == nullptr) {
        INFOSTRING("cannot open debug log file " + SHOWN(VALUE) + " as a plain file, no log");
        return;
    }
    TRANSCRIBE("", BANNER());
    TRANSCRIBE("-> ", ALINE);
}

// "position startpos|fen F [moves ...]", by the translation: the same
// start and a continuation of the kept moves plays just the new moves;
// anything else starts anew and plays them all.
void POSITION(const std::vector<std::string_view>& AWORDS) {
    std::size_t I = 1;
    std::string START, FEN;
    if (I < AWORDS.size() && AWORDS[I] == "startpos") {
        START = STARTKEY;
        I++;
    } else if (I < AWORDS.size() && AWORDS[I] == "fen") {
        const std::size_t FENAT = ++I;
        while (I < AWORDS.size() && AWORDS[I] != "moves") I++;
        FEN = JOINED(AWORDS, FENAT, I);
        const std::string FAULT = FENFAULT(FEN);
        if (!FAULT.empty()) {
            INFOSTRING("position refused: " + FAULT);
            return;
        }
        // The move counters change nothing the engine keeps.
        START = JOINED(WORDSOF(FEN), 0, 4);
        if (START == JOINED(WORDSOF(STARTFEN), 0, 4)) START = STARTKEY;
    } else {
        INFOSTRING("position needs startpos or fen");
        return;
    }
    if (I < AWORDS.size() && AWORDS[I] != "moves") {
        INFOSTRING("position refused: " + SHOWN(AWORDS[I]) + " where moves or the end belongs");
        return;
    }
    const std::size_t FIRSTMOVE = I + 1;
    const std::size_t COUNT = AWORDS.size() > FIRSTMOVE ? AWORDS.size() - FIRSTMOVE : 0;

    // Step 1. A continuation of the moves the engine state has played needs
    // just the new ones; anything else starts anew.
    bool CONTINUES = START == KEPTSTART && COUNT >= KEPTMOVES.size();
    for (std::size_t K = 0; CONTINUES && K < KEPTMOVES.size(); K++) CONTINUES = AWORDS[FIRSTMOVE + K] == KEPTMOVES[K];
    std::size_t FROM = KEPTMOVES.size();
    if (!CONTINUES) {
        if (START == STARTKEY)
            INITIALIZE();
        else
            SETGAMEPOSITION(FEN);
        KEPTSTART = START;
        KEPTMOVES.clear();
        FROM = 0;
    }
    if (DEBUGMODE)
        INFOSTRING(std::string(CONTINUES ? "continued" : "new game") + ", " + std::to_string(COUNT - FROM) +
                   " moves to play");

    // Step 2. The new moves, as the XBoard program plays moves in force mode.
    for (std::size_t K = FROM; K < COUNT; K++) {
        const std::string FAULT = PLAYGUIMOVE(AWORDS[FIRSTMOVE + K]);
        if (!FAULT.empty()) {
            INFOSTRING(FAULT + ": the position stands after move " + std::to_string(K) + " of the list");
            return;
        }
    }
}

// The legal moves and the leaves below each, from the position as it
// stands; the engine's state is put back as it was, search memory and all.
void PERFTCOMMAND(const std::vector<std::string_view>& AWORDS, std::size_t AAT) {
    int LEVEL = 0;
    if (AAT + 1 < AWORDS.size() && AWORDS[AAT + 1].size() <= 2) {
        for (char C : AWORDS[AAT + 1]) LEVEL = C >= '0' && C <= '9' && LEVEL >= 0 ? LEVEL * 10 + (C - '0') : -1;
    }
    if (LEVEL < 1 || LEVEL > UCIPERFTLIMIT) {
        INFOSTRING("go perft needs a depth of 1 to " + std::to_string(UCIPERFTLIMIT));
        return;
    }
    const std::int16_t SAVEDDEPTH = DEPTH, SAVEDINDEX = INDEX;
    const PLYTABLE SAVED[] = {EPFIELD, MATERIALBALANCE, MATERIALTOTAL, TOFIELD, MOBILITY, STACKLIMIT};
    const auto SAVEDSTACK = MOVESTACK;
    std::uint64_t TOTAL = 0;
    for (const PERFTMOVETYPE& ENTRY : PERFTDIVIDE(LEVEL)) {
        SENDLINE(MOVENOTATION(ENTRY.MOVE) + ": " + std::to_string(ENTRY.COUNT));
        TOTAL += ENTRY.COUNT;
    }
    SENDLINE("Nodes searched: " + std::to_string(TOTAL));
    DEPTH = SAVEDDEPTH;
    INDEX = SAVEDINDEX;
    EPFIELD = SAVED[0];
    MATERIALBALANCE = SAVED[1];
    MATERIALTOTAL = SAVED[2];
    TOFIELD = SAVED[3];
    MOBILITY = SAVED[4];
    STACKLIMIT = SAVED[5];
    MOVESTACK = SAVEDSTACK;
}

// "go": the decision, which plays its move on the board, reported in
// UCI's lines; "go perft D" instead counts.
void GO(const std::vector<std::string_view>& AWORDS) {
    bool HOLD = false;
    for (std::size_t I = 1; I < AWORDS.size(); I++) {
        if (AWORDS[I] == "perft") {
            PERFTCOMMAND(AWORDS, I);
            return;
        }
        if (AWORDS[I] == "infinite" || AWORDS[I] == "ponder") HOLD = true;
    }

    // The root board, for writing the main lines out after the move is played.
    std::int16_t ROOT[120];
    for (int S = 0; S <= 119; S++) ROOT[S] = BOARD(S);
    const std::int16_t SIDE = SIDETOMOVE;
    const DECISIONTYPE DECISION = DECIDEMOVE();

    std::string BEST = "bestmove 0000";
    switch (DECISION.KIND) {
        case KINGCAPTURABLE: INFOSTRING("the side to move can take the king: the game is over"); break;
        case NOMOVECHECKED: SENDLINE("info depth 0 score mate 0"); break;
        case NOMOVE: SENDLINE("info depth 0 score cp 0"); break;
        case MOVEPLAYED: {
            for (int I = 0; I < DECISION.ITERATIONS; I++) {
                const ITERATIONTYPE& REPORT = DECISION.REPORT[I];
                int MOVES = 0;
                const std::string LINE = LINETEXT(REPORT.LINE, ROOT, SIDE, &DECISION.MOVE, MOVES);
                const std::uint64_t MS = REPORT.MICROSECONDS / 1000;
                const std::uint64_t NPS = REPORT.MICROSECONDS > 0 ? REPORT.NODES * 1000000 / REPORT.MICROSECONDS : 0;
                SENDLINE("info depth " + std::to_string(REPORT.DISTANCE) + " score " + SCORETEXT(REPORT.VALUE) +
                         " nodes " + std::to_string(REPORT.NODES) + " time " + std::to_string(MS) + " nps " +
                         std::to_string(NPS) + (MOVES > 0 ? " pv " + LINE : ""));
            }
            const std::string MOVE = MOVENOTATION(DECISION.MOVE);
            KEPTMOVES.push_back(MOVE);
            BEST = "bestmove " + MOVE;
            // The reply the main line expects, when it starts with the move played.
            const ITERATIONTYPE& LAST = DECISION.REPORT[DECISION.ITERATIONS - 1];
            int MOVES = 0;
            const std::string LINE = LINETEXT(LAST.LINE, ROOT, SIDE, &DECISION.MOVE, MOVES);
            if (MOVES >= 2 && LINE.substr(0, LINE.find(' ')) == MOVE) {
                const std::size_t SECOND = LINE.find(' ') + 1;
                BEST += " ponder " + LINE.substr(SECOND, LINE.find(' ', SECOND) - SECOND);
            }
            break;
        }
    }
    if (HOLD) {
        HELD = true;
        HELDLINE = BEST;
    } else {
        SENDLINE(BEST);
    }
}

// The commands, in the order UCI describes them.
constexpr std::string_view COMMANDS[] = {"uci",      "debug", "isready", "setoption", "register", "ucinewgame",
                                         "position", "go",    "stop",    "ponderhit", "quit"};

bool ISCOMMAND(std::string_view AWORD) {
    return std::find(std::begin(COMMANDS), std::end(COMMANDS), AWORD) != std::end(COMMANDS);
}

}  // namespace

void (*UCIWRITER)(std::string_view ALINE) = WRITESTANDARD;
std::FILE* (*UCIOPENFILE)(const std::string& ANAME) = OPENREGULARFILE;
int UCIPERFTLIMIT = 12;

void UCIRESET() {
    CLOSELOG();
    if (SINK == nullptr) SINK = std::fopen("/dev/null", "w");
    if (SINK == nullptr) SINK = std::tmpfile();
    POINTAPPLOG();
    INITIALIZE();
    KEPTSTART = STARTKEY;
    KEPTMOVES.clear();
    DEBUGMODE = false;
    HELD = false;
    HELDLINE.clear();
}

bool UCICOMMAND(std::string_view ALINE) {
    TRANSCRIBE("-> ", ALINE);
    std::vector<std::string_view> WORDS = WORDSOF(ALINE);
    // An unknown word is passed over, and the rest of the line read, as UCI asks.
    std::size_t SKIPPED = 0;
    while (SKIPPED < WORDS.size() && !ISCOMMAND(WORDS[SKIPPED])) SKIPPED++;
    if (SKIPPED > 0) INFOSTRING("unknown command " + SHOWN(WORDS[0]));
    if (SKIPPED == WORDS.size()) return true;
    WORDS.erase(WORDS.begin(), WORDS.begin() + static_cast<std::ptrdiff_t>(SKIPPED));
    const std::string_view COMMAND = WORDS[0];

    // These may come while a bestmove is held; anything else first releases it.
    if (COMMAND == "isready") {
        SENDLINE("readyok");
        return true;
    }
    if (COMMAND == "debug") {
        DEBUGMODE = WORDS.size() < 2 || WORDS[1] != "off";
        return true;
    }
    if (COMMAND == "quit") return false;
    RELEASEHELD();

    if (COMMAND == "uci") {
        HANDSHAKE();
    } else if (COMMAND == "setoption") {
        SETOPTION(ALINE.substr(static_cast<std::size_t>(WORDS[0].data() - ALINE.data())), WORDS);
    } else if (COMMAND == "register") {
        INFOSTRING("no registration needed");
    } else if (COMMAND == "ucinewgame") {
        // The XBoard "new": the next position starts from a reset either way.
        INITIALIZE();
        KEPTSTART = STARTKEY;
        KEPTMOVES.clear();
    } else if (COMMAND == "position") {
        POSITION(WORDS);
    } else if (COMMAND == "go") {
        GO(WORDS);
    }
    // "stop" and "ponderhit" have released the held bestmove; without one
    // they come after it was sent, and need nothing.
    return true;
}

void UCIFINISH() { CLOSELOG(); }

bool UCIREADLINE(std::FILE* AINPUT, std::string& ALINE, std::size_t ALIMIT, bool& ATOOLONG) {
    ALINE.clear();
    ATOOLONG = false;
    int C = std::getc(AINPUT);
    if (C == EOF) return false;
    while (C != EOF && C != '\n') {
        if (ALINE.size() < ALIMIT)
            ALINE += static_cast<char>(C);
        else
            ATOOLONG = true;
        C = std::getc(AINPUT);
    }
    if (ATOOLONG) ALINE.clear();
    if (!ALINE.empty() && ALINE.back() == '\r') ALINE.pop_back();
    return true;
}

int PELVORNUCI() {
    // A closed standard output must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    UCIRESET();
    if (SINK == nullptr) {
        std::fputs("pelvorn-uci: cannot open /dev/null or a temporary file\n", stderr);
        return 2;
    }
    std::string LINE;
    bool TOOLONG = false;
    while (UCIREADLINE(stdin, LINE, MAXLINE, TOOLONG)) {
        if (TOOLONG) {
            INFOSTRING("line of more than " + std::to_string(MAXLINE) + " bytes ignored");
            continue;
        }
        if (!UCICOMMAND(LINE)) break;
    }
    UCIFINISH();
    return 0;
}
