// The command reader alone over arbitrary bytes, through both of its doors:
// a pipe (a stream in memory) and a terminal (the stand-in of
// terminal_stand_in.h). After every text read, the text and the bytes
// consumed so far must be those of the reading rules (reading_rules.h);
// after the last one the reader must report the end, at once and again,
// with the whole input consumed. Any difference stops the process with a
// diagnostic (std::abort). Shared by the fuzz target and its replay.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/reader.h"
#include "reading_rules.h"
#include "terminal_stand_in.h"

namespace READERCHECK {

// The rules' limit is the engine's, unless this build shrinks the engine's.
#ifndef PELVORN_MAXCOMMAND
static_assert(READINGRULES::LIMIT == MAXCOMMAND);
#endif

enum class DOOR { PIPE, TERMINAL };

[[noreturn]] inline void FAULT(DOOR ADOOR, std::size_t AREAD, const std::string& AWHAT) {
    std::fprintf(stderr, "reader check (%s, read %zu): %.300s\n", ADOOR == DOOR::PIPE ? "pipe" : "terminal", AREAD,
                 AWHAT.c_str());
    std::fflush(stderr);
    std::abort();
}

// Shows a text with its unprintable bytes escaped, cut short.
inline std::string SHOW(std::string_view ATEXT) {
    std::string SHOWN = "\"";
    for (std::size_t I = 0; I < ATEXT.size() && I < 80; I++) {
        const unsigned char C = static_cast<unsigned char>(ATEXT[I]);
        if (C >= 32 && C < 127 && C != '"' && C != '\\') {
            SHOWN += static_cast<char>(C);
        } else {
            char CODE[8];
            std::snprintf(CODE, sizeof CODE, "\\x%02x", C);
            SHOWN += CODE;
        }
    }
    return SHOWN + (ATEXT.size() > 80 ? "\"... (" + std::to_string(ATEXT.size()) + " characters)" : "\"");
}

// Reads AINPUT, which holds ABYTES, to its end through COMMANDINPUT.
inline void CHECKDOOR(DOOR ADOOR, std::FILE* AINPUT, std::string_view ABYTES) {
    // Kept from call to call: the fuzzer runs this some hundred thousand times a second.
    static std::vector<READINGRULES::READING> WANTED;
    if (ADOOR == DOOR::PIPE)
        READINGRULES::PIPEREADINGS(ABYTES, WANTED, MAXCOMMAND);
    else
        READINGRULES::TERMINALREADINGS(ABYTES, WANTED, MAXCOMMAND);
    COMMANDINPUT = AINPUT;
    // Something in the text beforehand, which every read must replace.
    static std::string TEXT;
    TEXT = "stale";
    // Offsets count from where the stream stands now (an empty input is a
    // one-byte buffer already read).
    const long BASE = std::ftell(AINPUT);
    long CONSUMED = 0;
    for (std::size_t I = 0; I < WANTED.size(); I++) {
        const std::string_view RULES = WANTED[I].TEXTIN(ABYTES);
        if (!READCOMMAND(TEXT)) FAULT(ADOOR, I, "the end reported before " + SHOW(RULES));
        if (TEXT.size() > MAXCOMMAND) FAULT(ADOOR, I, "a text of " + std::to_string(TEXT.size()) + " characters");
        const long AT = std::ftell(AINPUT) - BASE;
        // Each read consumes something, so a finite input comes to its end.
        if (AT <= CONSUMED) FAULT(ADOOR, I, "a read that consumed nothing");
        if (TEXT != RULES) FAULT(ADOOR, I, "read " + SHOW(TEXT) + ", the rules give " + SHOW(RULES));
        if (AT != static_cast<long>(WANTED[I].END))
            FAULT(ADOOR, I,
                  "consumed " + std::to_string(AT) + " bytes, the rules " + std::to_string(WANTED[I].END) + " (text " +
                      SHOW(TEXT) + ")");
        CONSUMED = AT;
    }
    for (int AGAIN = 0; AGAIN < 2; AGAIN++)
        if (READCOMMAND(TEXT) || !TEXT.empty())
            FAULT(ADOOR, WANTED.size() + AGAIN, "a text past the end: " + SHOW(TEXT));
    if (std::ftell(AINPUT) - BASE != static_cast<long>(ABYTES.size()))
        FAULT(ADOOR, WANTED.size(), "the input not read to its end");
    COMMANDINPUT = nullptr;
}

// Both doors over the same bytes.
inline void CHECKREADER(const std::uint8_t* ADATA, std::size_t ASIZE) {
    const std::string_view BYTES(reinterpret_cast<const char*>(ADATA), ASIZE);

    // fmemopen wants a buffer of at least one byte, even for no input.
    static char NOTHING[1] = {0};
    std::FILE* PIPE = ASIZE == 0 ? fmemopen(NOTHING, 1, "r") : fmemopen(const_cast<std::uint8_t*>(ADATA), ASIZE, "r");
    if (PIPE == nullptr) FAULT(DOOR::PIPE, 0, "fmemopen failed");
    // A buffer of our own spares an allocation per input.
    static char BUFFER[4096];
    std::setvbuf(PIPE, BUFFER, _IOFBF, sizeof BUFFER);
    if (ASIZE == 0) std::fseek(PIPE, 0, SEEK_END);
    CHECKDOOR(DOOR::PIPE, PIPE, BYTES);
    std::fclose(PIPE);

    CHECKDOOR(DOOR::TERMINAL, TERMINALSTANDIN(ADATA, ASIZE), BYTES);
}

}  // namespace READERCHECK
