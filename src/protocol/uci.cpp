#include "protocol/uci.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "board/fen.h"
#include "board/perft.h"
#include "board/snapshot.h"
#include "board/state.h"
#include "pelvorn.h"
#include "protocol/levels.h"
#include "protocol/mainline.h"
#include "protocol/moveinput.h"
#include "protocol/notation.h"
#include "protocol/reader.h"
#include "protocol/ucilog.h"
#include "search/decision.h"
#include "search/stop.h"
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
// The last "position" was refused, or its moves stopped at a bad one: no
// search until the next accepted one.
bool NOPOSITION = false;

// ---- Options ----------------------------------------------------------------------------

bool DEBUGMODE = false;
std::int16_t DEPTHOPTION = MINDEPTH;  // "Depth": the plies of a go that names none
bool LIMITSTRENGTH = false;           // "UCI_LimitStrength"
std::int16_t ELOOPTION = 0;           // "UCI_Elo"; 0 until set, then within the levels
bool USETIME = false;                 // "Use Time": nodes, movetime and clocks limit a go
bool PONDEROPTION = false;            // "Ponder": declared, as UCI asks; changes nothing

constexpr std::int16_t ELOMIN = LEVELS[0].ELO;
constexpr std::int16_t ELOMAX = LEVELS[std::size(LEVELS) - 1].ELO;

// The transcript, when "Debug Log File" names one; otherwise the engine's
// own log lines go to a sink.
std::FILE* DEBUGLOG = nullptr;
std::FILE* SINK = nullptr;

// ---- The dialogue while the engine thinks ----------------------------------------------

// A bestmove held back by "go infinite" or "go ponder" until "stop" or "ponderhit".
bool HELD = false;
std::string HELDLINE;
// What came while the engine thought: "stop" or the end, and the commands
// to handle once it is done, already in the transcript.
bool STOPWANTED = false;
bool QUITWANTED = false;
std::deque<INPUTLINETYPE> LATER;
// Lines that were already queued when the search or count began: the GUI
// sent them ahead of its answer. A "quit" or the end among them waits for
// the answer, as a script of commands expects, unless the search holds its
// bestmove and would never end by itself.
int TYPEDAHEAD = 0;
bool HOLDING = false;

// Marks the start of a search or a count, ASHOLDS when it holds its bestmove.
void STARTTHINKING(bool AHOLDS) {
    STOPWANTED = false;
    TYPEDAHEAD = PENDINGLINES.load(std::memory_order_acquire);
    HOLDING = AHOLDS;
}

// The writer of the program: one line to standard output, flushed.
void WRITESTANDARD(std::string_view ALINE) {
    // Writes are not checked: a GUI that has gone away is no reason to stop.
    std::fwrite(ALINE.data(), 1, ALINE.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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

// A whole word of decimal digits, with a sign, as a number; false for
// anything else. Numbers far out of range stand at the limits.
bool NUMBEROF(std::string_view AWORD, long long& ANUMBER) {
    std::size_t I = AWORD.size() > 1 && (AWORD[0] == '-' || AWORD[0] == '+') ? 1 : 0;
    if (I == AWORD.size()) return false;
    long long NUMBER = 0;
    for (; I < AWORD.size(); I++) {
        if (AWORD[I] < '0' || AWORD[I] > '9') return false;
        NUMBER = std::min(NUMBER * 10 + (AWORD[I] - '0'), 1LL << 52);
    }
    ANUMBER = AWORD[0] == '-' ? -NUMBER : NUMBER;
    return true;
}

// A number the GUI gave brought into ALOW..AHIGH, saying so when it was not.
long long CLAMPED(long long ANUMBER, long long ALOW, long long AHIGH, std::string_view AWHAT) {
    const long long NUMBER = std::clamp(ANUMBER, ALOW, AHIGH);
    if (NUMBER != ANUMBER)
        INFOSTRING(std::string(AWHAT) + " " + std::to_string(ANUMBER) + " out of " + std::to_string(ALOW) + " to " +
                   std::to_string(AHIGH) + ", " + std::to_string(NUMBER) + " used");
    return NUMBER;
}

std::int16_t CLAMPEDDEPTH(long long ADEPTH, std::string_view AWHAT) {
    return static_cast<std::int16_t>(CLAMPED(ADEPTH, 1, UCIDEPTHLIMIT, AWHAT));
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

// The depth whose measured rating is nearest to UCI_Elo; the shallower on a tie.
std::int16_t LEVELDEPTH() {
    const LEVELTYPE* BEST = &LEVELS[0];
    for (const LEVELTYPE& LEVEL : LEVELS)
        if (std::abs(LEVEL.ELO - ELOOPTION) < std::abs(BEST->ELO - ELOOPTION)) BEST = &LEVEL;
    return BEST->DEPTH;
}

void SAYLEVEL() {
    if (LIMITSTRENGTH)
        INFOSTRING("UCI_Elo " + std::to_string(ELOOPTION) + ": depth " + std::to_string(LEVELDEPTH()));
}

// ---- Reading while the engine thinks ----------------------------------------------------

// The look of a search or a count at the lines that came meanwhile:
// "isready" is answered at once, "stop", "quit" and the end stop it, and
// the rest waits for the dialogue. True once it must stop.
bool LOOKATINPUT() {
    while (PENDINGLINES.load(std::memory_order_acquire) > 0) {
        INPUTLINETYPE LINE = NEXTLINE();
        const bool AHEAD = TYPEDAHEAD > 0;
        if (AHEAD) TYPEDAHEAD--;
        const bool DEFERRED = !LATER.empty() && LATER.back().END;
        if (LINE.TOOLONG || DEFERRED) {
            LATER.push_back(std::move(LINE));
            continue;
        }
        const std::vector<std::string_view> WORDS = WORDSOF(LINE.TEXT);
        const std::string_view FIRST = WORDS.empty() ? std::string_view() : WORDS[0];
        if (LINE.END || FIRST == "quit") {
            if (!LINE.END) TRANSCRIBE("-> ", LINE.TEXT);
            const bool SCRIPTED = AHEAD && !HOLDING;
            if (!SCRIPTED) STOPWANTED = true;
            if (!SCRIPTED && LATER.empty()) {
                QUITWANTED = true;
                break;
            }
            // After the answer and what came before it (a "stop" that
            // releases a bestmove): kept as the end, nothing after it counts.
            LINE.END = true;
            LATER.push_back(std::move(LINE));
            continue;
        }
        TRANSCRIBE("-> ", LINE.TEXT);
        if (FIRST == "isready") {
            SENDLINE("readyok");
            continue;
        }
        if (FIRST == "stop") STOPWANTED = true;
        LATER.push_back(std::move(LINE));
    }
    return STOPWANTED;
}

// ---- Commands ------------------------------------------------------------------------

void HANDSHAKE() {
    SENDLINE("id name " PELVORN_NAME);
    SENDLINE("id author the Pelvorn developers");
    SENDLINE("option name Debug Log File type string default ");
    SENDLINE("option name Depth type spin default " + std::to_string(MINDEPTH) + " min 1 max " +
             std::to_string(UCIDEPTHLIMIT));
    SENDLINE("option name UCI_LimitStrength type check default false");
    SENDLINE("option name UCI_Elo type spin default " + std::to_string(ELOMIN) + " min " + std::to_string(ELOMIN) +
             " max " + std::to_string(ELOMAX));
    SENDLINE("option name Use Time type check default false");
    SENDLINE("option name Ponder type check default false");
    SENDLINE("uciok");
}

// A check option's value: true or false, any case.
bool CHECKVALUE(const std::string& AVALUE, const std::string& ANAME, bool& ASETTING) {
    const std::string VALUE = LOWERED(AVALUE);
    if (VALUE != "true" && VALUE != "false") {
        INFOSTRING(ANAME + " needs true or false, nothing changed");
        return false;
    }
    ASETTING = VALUE == "true";
    return true;
}

bool SPINVALUE(const std::string& AVALUE, const std::string& ANAME, long long& ANUMBER) {
    if (NUMBEROF(AVALUE, ANUMBER)) return true;
    INFOSTRING(ANAME + " needs a number, nothing changed");
    return false;
}

void SETDEBUGLOG(std::string_view ALINE, std::string VALUE) {
    if (VALUE == "<empty>") VALUE.clear();
    CLOSELOG();
    if (VALUE.empty()) return;
    for (char C : VALUE)
        if (static_cast<unsigned char>(C) < 0x20) {
            INFOSTRING("debug log file name holds a control character, no log");
            return;
        }
    std::string TAKEN;
    DEBUGLOG = UCIOPENFILE(VALUE, TAKEN);
    POINTAPPLOG();
    if (DEBUGLOG == nullptr) {
        INFOSTRING("cannot open debug log file " + SHOWN(VALUE) + " as a plain file, no log");
        return;
    }
    TRANSCRIBE("", BANNER());
    TRANSCRIBE("-> ", ALINE);
    if (TAKEN != VALUE) INFOSTRING("debug log file " + SHOWN(VALUE) + " in use, writing " + SHOWN(TAKEN));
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
    const std::string VALUE = VALUEAT != 0 ? TRIMMED(ALINE.substr(OFFSET(AWORDS[VALUEAT]) + 5)) : "";
    // Option names are read without regard to case or the blanks between words.
    const std::vector<std::string_view> NAMEWORDS = WORDSOF(NAME);
    const std::string KEY = LOWERED(JOINED(NAMEWORDS, 0, NAMEWORDS.size()));
    long long NUMBER = 0;
    if (KEY == "debug log file") {
        SETDEBUGLOG(ALINE, VALUE);
    } else if (KEY == "depth") {
        if (SPINVALUE(VALUE, "Depth", NUMBER)) DEPTHOPTION = CLAMPEDDEPTH(NUMBER, "Depth");
    } else if (KEY == "uci_limitstrength") {
        if (CHECKVALUE(VALUE, "UCI_LimitStrength", LIMITSTRENGTH)) SAYLEVEL();
    } else if (KEY == "uci_elo") {
        if (!SPINVALUE(VALUE, "UCI_Elo", NUMBER)) return;
        ELOOPTION = static_cast<std::int16_t>(CLAMPED(NUMBER, ELOMIN, ELOMAX, "UCI_Elo"));
        SAYLEVEL();
    } else if (KEY == "use time") {
        CHECKVALUE(VALUE, "Use Time", USETIME);
    } else if (KEY == "ponder") {
        CHECKVALUE(VALUE, "Ponder", PONDEROPTION);
    } else {
        INFOSTRING("unknown option " + SHOWN(NAME) + ", nothing changed");
    }
}

// Plays one move of a "moves" list for the side to move, as the XBoard
// program plays a move it is sent; the fault when it cannot.
std::string PLAYGUIMOVE(std::string_view AMOVE) {
    const MOVETEXTTYPE MOVE = READMOVE(AMOVE);
    if (!MOVE.EXACT) return "malformed move " + SHOWN(AMOVE);
    const bool PROMOTES = BOARD(MOVE.FROMFIELD) == PAWN * SIDETOMOVE &&
                          (SIDETOMOVE == 1 ? MOVE.TOFIELD >= A8 : MOVE.TOFIELD <= H1);
    if (MOVE.PROMOTION != '\0' && !PROMOTES) return "illegal move " + SHOWN(AMOVE) + " (not a promotion)";
    // A promotion without its piece is to a queen, as the move input reads it.
    if (PLAYMOVE(MOVE) != PLAYED) return "illegal move " + SHOWN(AMOVE);
    KEPTMOVES.emplace_back(AMOVE);
    return "";
}

// "position startpos|fen F [moves ...]", by the translation: the same
// start and a continuation of the kept moves plays just the new moves;
// anything else starts anew and plays them all. A refused position leaves
// none to search.
void POSITION(const std::vector<std::string_view>& AWORDS) {
    NOPOSITION = true;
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

    // Step 2. The new moves, as the XBoard program plays moves in force
    // mode. The engine state keeps the moves before a bad one, so that the
    // next position may continue them, but there is no position to search.
    for (std::size_t K = FROM; K < COUNT; K++) {
        const std::string FAULT = PLAYGUIMOVE(AWORDS[FIRSTMOVE + K]);
        if (!FAULT.empty()) {
            INFOSTRING(FAULT + ": the position stands after move " + std::to_string(K) + " of the list");
            return;
        }
    }
    NOPOSITION = false;
}

// The legal moves and the leaves below each, from the position as it
// stands; the engine's state is put back as it was, search memory and all.
// A stop ends it with what it has counted.
void PERFTCOMMAND(const std::vector<std::string_view>& AWORDS, std::size_t AAT) {
    int LEVEL = 0;
    if (AAT + 1 < AWORDS.size() && AWORDS[AAT + 1].size() <= 2) {
        for (char C : AWORDS[AAT + 1]) LEVEL = C >= '0' && C <= '9' && LEVEL >= 0 ? LEVEL * 10 + (C - '0') : -1;
    }
    if (LEVEL < 1 || LEVEL > UCIPERFTLIMIT) {
        INFOSTRING("go perft needs a depth of 1 to " + std::to_string(UCIPERFTLIMIT));
        return;
    }
    static SNAPSHOTTYPE SAVED;
    TAKESTATE(SAVED);
    STARTTHINKING(false);
    PERFTPOLL = LOOKATINPUT;
    const std::vector<PERFTMOVETYPE> MOVES = PERFTDIVIDE(LEVEL);
    PERFTPOLL = nullptr;
    RESTORESTATE(SAVED);
    if (QUITWANTED) return;
    std::uint64_t TOTAL = 0;
    for (const PERFTMOVETYPE& ENTRY : MOVES) {
        SENDLINE(MOVENOTATION(ENTRY.MOVE) + ": " + std::to_string(ENTRY.COUNT));
        TOTAL += ENTRY.COUNT;
    }
    if (PERFTCUT) INFOSTRING("perft stopped: the counts are partial");
    SENDLINE("Nodes searched: " + std::to_string(TOTAL));
}

// An iteration's value in UCI's terms: centipawns, or mate in moves,
// positive when the engine mates.
std::string SCORETEXT(std::int16_t AVALUE) {
    if (AVALUE >= MATEBOUND) return "mate " + std::to_string((-MATED(1) - AVALUE) / 2 + 1);
    if (AVALUE <= -MATEBOUND) return "mate " + std::to_string(-std::max(1, (AVALUE - MATED(0)) / 2));
    return "cp " + std::to_string(AVALUE);
}

// The main line of the latest finished iteration, and its length in moves.
std::string LASTLINE;
int LASTLINEMOVES = 0;

// One info line per finished iteration, sent as it finishes; the board
// then holds the root position.
void REPORTITERATION(const ITERATIONTYPE& AREPORT) {
    LASTLINE = LINETEXT(AREPORT.LINE, AREPORT.BEST, LASTLINEMOVES);
    const std::uint64_t MS = AREPORT.MICROSECONDS / 1000;
    const std::uint64_t NPS = AREPORT.MICROSECONDS > 0 ? AREPORT.NODES * 1000000 / AREPORT.MICROSECONDS : 0;
    SENDLINE("info depth " + std::to_string(AREPORT.DISTANCE) + " score " + SCORETEXT(AREPORT.VALUE) + " nodes " +
             std::to_string(AREPORT.NODES) + " time " + std::to_string(MS) + " nps " + std::to_string(NPS) +
             (LASTLINEMOVES > 0 ? " pv " + LASTLINE : ""));
}

// The share of the clock one move may take, in microseconds: the time
// left spread over the moves to the next control (30 when none is given),
// plus most of the increment; never more than a third of what is left.
// ASOFT gets the time after which no iteration starts.
std::uint64_t CLOCKSHARE(long long ALEFT, long long AINCREMENT, long long AMOVESTOGO, std::uint64_t& ASOFT) {
    const long long LEFT = std::max(ALEFT, 1LL);
    const long long MOVES = AMOVESTOGO > 0 ? std::min(AMOVESTOGO, 30LL) : 30;
    const long long SHARE = std::min(LEFT / MOVES + std::max(AINCREMENT, 0LL) * 3 / 4, LEFT / 3);
    const long long MILLISECONDS = std::max(SHARE, 1LL);
    ASOFT = static_cast<std::uint64_t>(MILLISECONDS) * 1000 / 2;
    return static_cast<std::uint64_t>(MILLISECONDS) * 1000;
}

// The words of "go" that take a number.
constexpr std::string_view NUMBERWORDS[] = {"depth", "nodes",     "movetime", "wtime", "btime",
                                            "winc",  "binc",      "movestogo", "mate"};
// Words that end a "searchmoves" list.
constexpr std::string_view GOWORDS[] = {"depth", "nodes", "movetime", "wtime",   "btime",    "winc",
                                        "binc",  "movestogo", "mate",  "infinite", "ponder", "perft"};

bool ISONEOF(std::string_view AWORD, const std::string_view* AFIRST, const std::string_view* AEND) {
    return std::find(AFIRST, AEND, AWORD) != AEND;
}

// "go": the decision, which plays its move on the board, reported in
// UCI's lines; "go perft D" instead counts.
void GO(const std::vector<std::string_view>& AWORDS) {
    bool INFINITE = false, PONDER = false, DEPTHGIVEN = false, BUDGETGIVEN = false;
    std::int16_t PLIES = 0;
    long long TIME[2] = {-1, -1}, INCREMENT[2] = {0, 0}, MOVESTOGO = 0, MOVETIME = -1, NODELIMIT = 0;
    std::vector<MOVETYPE> ROOTMOVES;
    for (std::size_t I = 1; I < AWORDS.size(); I++) {
        const std::string_view WORD = AWORDS[I];
        if (WORD == "perft") {
            PERFTCOMMAND(AWORDS, I);
            return;
        }
        if (WORD == "infinite") INFINITE = true;
        if (WORD == "ponder") PONDER = true;
        if (WORD == "searchmoves") {
            while (I + 1 < AWORDS.size() && !ISONEOF(AWORDS[I + 1], std::begin(GOWORDS), std::end(GOWORDS))) {
                const MOVETEXTTYPE MOVE = READMOVE(AWORDS[++I]);
                if (!MOVE.EXACT) {
                    INFOSTRING("searchmoves: malformed move " + SHOWN(AWORDS[I]) + " passed over");
                    continue;
                }
                MOVETYPE ROOT{};
                ROOT.FROMFIELD = MOVE.FROMFIELD;
                ROOT.TOFIELD = MOVE.TOFIELD;
                const std::string_view LETTERS = "rbnq";
                ROOT.PROMOTEDPIECE =
                    MOVE.PROMOTION == '\0' ? 0 : static_cast<std::int16_t>(ROOK + LETTERS.find(MOVE.PROMOTION));
                ROOTMOVES.push_back(ROOT);
            }
            continue;
        }
        if (!ISONEOF(WORD, std::begin(NUMBERWORDS), std::end(NUMBERWORDS))) continue;
        long long NUMBER = 0;
        if (I + 1 >= AWORDS.size() || !NUMBEROF(AWORDS[I + 1], NUMBER)) {
            INFOSTRING("go " + std::string(WORD) + " needs a number, passed over");
            continue;
        }
        I++;
        if (WORD == "depth") {
            PLIES = CLAMPEDDEPTH(NUMBER, "go depth");
            DEPTHGIVEN = true;
        } else if (WORD == "nodes") {
            NODELIMIT = std::max(NUMBER, 1LL);
            BUDGETGIVEN = true;
        } else if (WORD == "movetime") {
            MOVETIME = std::max(NUMBER, 1LL);
            BUDGETGIVEN = true;
        } else if (WORD == "wtime" || WORD == "btime") {
            TIME[WORD[0] == 'w' ? 0 : 1] = NUMBER;
            BUDGETGIVEN = true;
        } else if (WORD == "winc" || WORD == "binc") {
            INCREMENT[WORD[0] == 'w' ? 0 : 1] = NUMBER;
        } else if (WORD == "movestogo") {
            MOVESTOGO = NUMBER;
        } else if (WORD == "mate") {
            INFOSTRING("go mate is not supported: searched as a plain go");
        }
    }
    const bool HOLD = INFINITE || PONDER;

    // Step 1. No position, no search.
    if (NOPOSITION) {
        INFOSTRING("no position: the last one was refused");
        HELD = HOLD;
        HELDLINE = "bestmove 0000";
        if (!HOLD) SENDLINE(HELDLINE);
        return;
    }

    // Step 2. The depth and the limits. Without Use Time (and without
    // "infinite") the search is the same on any machine.
    LIMITSTYPE LIMITS{};
    LIMITS.ONITERATION = REPORTITERATION;
    LIMITS.ROOTMOVES = ROOTMOVES;
    const std::int16_t LEVEL = LIMITSTRENGTH ? LEVELDEPTH() : DEPTHOPTION;
    if (!DEPTHGIVEN) PLIES = LEVEL;
    if (INFINITE) {
        if (!DEPTHGIVEN) PLIES = static_cast<std::int16_t>(UCIDEPTHLIMIT);
    } else if (USETIME && BUDGETGIVEN && !PONDER) {
        if (!DEPTHGIVEN) PLIES = LIMITSTRENGTH ? LEVEL : static_cast<std::int16_t>(UCIDEPTHLIMIT);
        LIMITS.NODES = static_cast<std::uint64_t>(NODELIMIT);
        const int SIDE = SIDETOMOVE == 1 ? 0 : 1;
        std::uint64_t SOFT = 0;
        if (TIME[SIDE] >= 0) LIMITS.MICROSECONDS = CLOCKSHARE(TIME[SIDE], INCREMENT[SIDE], MOVESTOGO, SOFT);
        if (MOVETIME > 0 && (LIMITS.MICROSECONDS == 0 || MOVETIME * 1000 < static_cast<long long>(LIMITS.MICROSECONDS))) {
            // Room for sending the move within the time.
            LIMITS.MICROSECONDS = static_cast<std::uint64_t>(std::max(MOVETIME - std::min(MOVETIME / 10, 20LL), 1LL)) * 1000;
            SOFT = LIMITS.MICROSECONDS / 2;
        }
        LIMITS.STARTBEFORE = SOFT;
    }

    // Step 3. The decision, its lines sent as its iterations finish.
    STARTTHINKING(HOLD);
    STOPPOLL = LOOKATINPUT;
    const DECISIONTYPE DECISION = DECIDEMOVE(PLIES, LIMITS);
    STOPPOLL = nullptr;
    if (QUITWANTED) return;

    std::string BEST = "bestmove 0000";
    switch (DECISION.KIND) {
        case KINGCAPTURABLE: INFOSTRING("the side to move can take the king: the game is over"); break;
        case NOMOVECHECKED: SENDLINE("info depth 0 score mate 0"); break;
        case NOMOVE: SENDLINE("info depth 0 score cp 0"); break;
        case MOVEPLAYED: {
            const std::string MOVE = MOVENOTATION(DECISION.MOVE);
            KEPTMOVES.push_back(MOVE);
            BEST = "bestmove " + MOVE;
            // The reply the main line expects, when it starts with the move played.
            const std::string& LINE = LASTLINE;
            if (LASTLINEMOVES >= 2 && LINE.substr(0, LINE.find(' ')) == MOVE) {
                const std::size_t SECOND = LINE.find(' ') + 1;
                BEST += " ponder " + LINE.substr(SECOND, LINE.find(' ', SECOND) - SECOND);
            }
            break;
        }
    }
    // An infinite search that ran to its end waits for "stop" all the same;
    // one that was stopped has its "stop" among the lines still to handle.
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

// One line, already in the transcript.
bool HANDLE(std::string_view ALINE) {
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
    return !QUITWANTED;
}

void TOOLONGLINE() { INFOSTRING("line of more than " + std::to_string(MAXLINE) + " bytes ignored"); }

std::FILE* OPENLOGFILE(const std::string& ANAME, std::string& ATAKEN) { return OPENDEBUGLOG(ANAME, ATAKEN); }

}  // namespace

void (*UCIWRITER)(std::string_view ALINE) = WRITESTANDARD;
std::FILE* (*UCIOPENFILE)(const std::string& ANAME, std::string& ATAKEN) = OPENLOGFILE;
int UCIPERFTLIMIT = 12;
int UCIDEPTHLIMIT = DEEPESTDEPTH;

void UCIRESET() {
    CLOSELOG();
    if (SINK == nullptr) SINK = std::fopen("/dev/null", "w");
    if (SINK == nullptr) SINK = std::tmpfile();
    POINTAPPLOG();
    INITIALIZE();
    KEPTSTART = STARTKEY;
    KEPTMOVES.clear();
    NOPOSITION = false;
    DEBUGMODE = false;
    DEPTHOPTION = MINDEPTH;
    LIMITSTRENGTH = false;
    ELOOPTION = ELOMIN;
    USETIME = false;
    PONDEROPTION = false;
    HELD = false;
    HELDLINE.clear();
    STOPWANTED = QUITWANTED = false;
    LATER.clear();
}

bool UCICOMMAND(std::string_view ALINE) {
    TRANSCRIBE("-> ", ALINE);
    if (!HANDLE(ALINE)) return false;
    // What came while the engine thought, in order.
    while (!LATER.empty()) {
        const INPUTLINETYPE LINE = std::move(LATER.front());
        LATER.pop_front();
        if (LINE.END) return false;
        if (LINE.TOOLONG) {
            TOOLONGLINE();
            continue;
        }
        if (!HANDLE(LINE.TEXT)) return false;
    }
    return !QUITWANTED;
}

void UCIFINISH() { CLOSELOG(); }

int PELVORNUCI() {
    // A closed standard output must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    UCIRESET();
    if (SINK == nullptr) {
        std::fputs("pelvorn-uci: cannot open /dev/null or a temporary file\n", stderr);
        return 2;
    }
    STARTREADING(stdin, MAXLINE);
    for (;;) {
        const INPUTLINETYPE LINE = NEXTLINE();
        if (LINE.END) break;
        if (LINE.TOOLONG) {
            TOOLONGLINE();
            continue;
        }
        if (!UCICOMMAND(LINE.TEXT)) break;
    }
    UCIFINISH();
    ENDREADING(0);
}
