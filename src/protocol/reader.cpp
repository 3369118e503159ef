#include "protocol/reader.h"

#include <poll.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

std::FILE* COMMANDINPUT = nullptr;
std::atomic<int> PENDINGLINES{0};

namespace {

// Characters come straight from the input (a pipe), or from one line that
// was read whole with the terminal's line editing.
struct CHARSOURCE {
    std::FILE* FILEIN;
    const std::string* LINE;
    std::size_t POSITION;

    int GET() {
        if (LINE != nullptr) return POSITION < LINE->size() ? static_cast<unsigned char>((*LINE)[POSITION++]) : EOF;
        return std::getc(FILEIN);
    }
    int PEEK() {
        if (LINE != nullptr) return POSITION < LINE->size() ? static_cast<unsigned char>((*LINE)[POSITION]) : EOF;
        const int C = std::getc(FILEIN);
        if (C != EOF) std::ungetc(C, FILEIN);
        return C;
    }
};

// Consumes a line feed, carriage return (with a line feed after it) or comma
// if one comes next; anything else stays in the input.
void SKIPENDING(CHARSOURCE& ASOURCE) {
    const int C = ASOURCE.PEEK();
    if (C == '\n' || C == ',') {
        ASOURCE.GET();
    } else if (C == '\r') {
        ASOURCE.GET();
        if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
    }
}

// A quoted text runs to the next double quote; commas and blanks belong to
// it, a line end still ends it. After the closing quote, blanks and one
// ending are consumed.
void PARSEQUOTED(CHARSOURCE& ASOURCE, std::string& ATEXT) {
    for (;;) {
        if (ATEXT.size() == MAXCOMMAND) {
            // Cut: the rest is the next command, unless the quote closes
            // right here. A line end would have ended the text anyway.
            const int NEXT = ASOURCE.PEEK();
            if (NEXT == '\n' || NEXT == '\r') SKIPENDING(ASOURCE);
            if (NEXT != '"') return;
        }
        const int C = ASOURCE.GET();
        if (C == EOF || C == '\n') return;
        if (C == '\r') {
            if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
            return;
        }
        if (C == '"') break;
        ATEXT.push_back(static_cast<char>(C));
    }
    while (ISBLANK(ASOURCE.PEEK())) ASOURCE.GET();
    SKIPENDING(ASOURCE);
}

// Returns false when the source ends before any character of a command.
bool PARSECOMMAND(CHARSOURCE& ASOURCE, std::string& ATEXT) {
    ATEXT.clear();
    int C;
    do C = ASOURCE.GET();
    while (ISBLANK(C));
    if (C == EOF) return false;
    if (C == '"') {
        PARSEQUOTED(ASOURCE, ATEXT);
        return true;
    }
    for (;;) {
        if (C == EOF || C == '\n' || C == ',') return true;
        if (C == '\r') {
            if (ASOURCE.PEEK() == '\n') ASOURCE.GET();
            return true;
        }
        ATEXT.push_back(static_cast<char>(C));
        if (ATEXT.size() == MAXCOMMAND) {
            // A text of exactly the limit keeps its ending; a longer one is cut.
            SKIPENDING(ASOURCE);
            return true;
        }
        C = ASOURCE.GET();
    }
}

}  // namespace

bool READCOMMAND(std::string& ACOMMAND) {
    std::FILE* INPUT = COMMANDINPUT != nullptr ? COMMANDINPUT : stdin;
    const int DESCRIPTOR = fileno(INPUT);
    if (DESCRIPTOR < 0 || isatty(DESCRIPTOR) == 0) {
        CHARSOURCE SOURCE{INPUT, nullptr, 0};
        return PARSECOMMAND(SOURCE, ACOMMAND);
    }
    // A terminal: one whole line per command; what follows the command on
    // that line (after a comma or a closing quote) is dropped.
    std::string LINE;
    bool TOOLONG = false;
    if (!READLINE(INPUT, LINE, SIZE_MAX, TOOLONG)) {
        ACOMMAND.clear();
        return false;
    }
    CHARSOURCE SOURCE{nullptr, &LINE, 0};
    PARSECOMMAND(SOURCE, ACOMMAND);
    return true;
}

bool ISBLANK(int C) { return C == ' ' || C == '\t'; }

bool READLINE(std::FILE* AINPUT, std::string& ALINE, std::size_t ALIMIT, bool& ATOOLONG) {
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

namespace {

// Never destroyed: the reading thread may still use them as the process ends.
std::mutex& QUEUELOCK = *new std::mutex;
std::condition_variable& QUEUEFILLED = *new std::condition_variable;
std::deque<INPUTLINETYPE>& QUEUE = *new std::deque<INPUTLINETYPE>;
std::FILE* READINPUT = nullptr;
std::size_t READLIMIT = 0;
bool THREADED = false;

// Whether more input is there already: bytes read ahead into the stream's
// buffer, or bytes (or the end) waiting in the pipe. A script longer than
// the buffer is then still one batch, whatever the reads cut it into.
bool READAHEAD(std::FILE* AINPUT) {
#ifdef __GLIBC__
    if (AINPUT->_IO_read_ptr < AINPUT->_IO_read_end) return true;
#endif
    pollfd WAITING{fileno(AINPUT), POLLIN, 0};
    return poll(&WAITING, 1, 0) > 0;
}

INPUTLINETYPE READONE() {
    INPUTLINETYPE LINE{};
    LINE.END = !READLINE(READINPUT, LINE.TEXT, READLIMIT, LINE.TOOLONG);
    return LINE;
}

}  // namespace

void STARTREADING(std::FILE* AINPUT, std::size_t ALIMIT) {
    READINPUT = AINPUT;
    READLIMIT = ALIMIT;
#ifndef __EMSCRIPTEN__
    THREADED = true;
    // The thread lives as long as the process: at the end of the dialogue
    // the program ends with it still waiting for input.
    std::thread([] {
        for (;;) {
            // The lines of one write of the GUI's, as far as they are read
            // ahead, join the queue together: the dialogue then sees a
            // batch of commands as one, whatever the timing.
            std::vector<INPUTLINETYPE> BATCH;
            do BATCH.push_back(READONE());
            while (!BATCH.back().END && READAHEAD(READINPUT));
            const bool END = BATCH.back().END;
            {
                std::lock_guard<std::mutex> GUARD(QUEUELOCK);
                for (INPUTLINETYPE& LINE : BATCH) QUEUE.push_back(std::move(LINE));
                PENDINGLINES.fetch_add(static_cast<int>(BATCH.size()), std::memory_order_release);
            }
            QUEUEFILLED.notify_one();
            if (END) return;
        }
    }).detach();
#endif
}

INPUTLINETYPE NEXTLINE() {
    if (!THREADED) return READONE();
    std::unique_lock<std::mutex> GUARD(QUEUELOCK);
    QUEUEFILLED.wait(GUARD, [] { return !QUEUE.empty(); });
    INPUTLINETYPE LINE = std::move(QUEUE.front());
    QUEUE.pop_front();
    PENDINGLINES.fetch_sub(1, std::memory_order_relaxed);
    return LINE;
}

void ENDREADING(int ASTATUS) {
    std::fflush(stdout);
    std::_Exit(ASTATUS);
}
