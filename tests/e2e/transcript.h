// Expected transcripts for the end-to-end tests: log lines and board displays.
#pragma once

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace transcript {

// A temporary directory for one test, removed at the end.
struct TempDir {
    std::string path = makeTempDir();
    TempDir() = default;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { removeTree(path); }
};

// The first line of the engine's answer to "protover", before "feature done=1".
inline const std::string featureLine =
    "feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 myname=\"Pelvorn Velkarune 0.0.1\"";

inline std::string received(const std::string& command) { return "-> " + command; }
inline std::string sent(const std::string& line) { return "<- " + line; }
inline std::string refused(const std::string& command) { return "** Illegal move or unknown command: " + command; }

// Each line followed by a line feed.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return text;
}

// A whole log: the banner, then `lines`.
inline std::string log(const std::vector<std::string>& lines) { return bannerLine() + '\n' + joined(lines); }

// The received lines of `commands`, each followed by its refusal when `refusedToo`.
inline std::vector<std::string> receivedAll(const std::vector<std::string>& commands, bool refusedToo = false) {
    std::vector<std::string> lines;
    for (const std::string& command : commands) {
        lines.push_back(received(command));
        if (refusedToo) lines.push_back(refused(command));
    }
    return lines;
}

// Commands as the GUI would send them, one a line.
inline std::string input(const std::vector<std::string>& commands) { return joined(commands); }

struct Board {
    std::vector<std::string> ranks;  // rank 8 first, as "rnbqkbnr" with "." for empty squares
    std::string toMove = "White";
    int balance = 0;
    std::string enPassant = "--";
    std::string blackCastling = "0-0 0-0-0";
    std::string whiteCastling = "0-0 0-0-0";
};

inline const std::vector<std::string> startRanks = {"rnbqkbnr", "pppppppp", "........", "........",
                                                    "........", "........", "PPPPPPPP", "RNBQKBNR"};

// The thirteen lines of "display-board", each with its line feed.
inline std::string display(const Board& board) {
    std::string text;
    for (const std::string& rank : board.ranks) {
        text += "# ";
        for (char square : rank) text += std::string(1, square) + ' ';
        text += '\n';
    }
    text += "# " + board.toMove + " to move\n";
    text += "# Material balance: " + std::to_string(board.balance) + '\n';
    text += "# En Passant field: " + board.enPassant + '\n';
    text += "# Castling state black: " + board.blackCastling + '\n';
    text += "# Castling state white: " + board.whiteCastling + '\n';
    return text;
}

inline std::string startDisplay() { return display(Board{startRanks}); }

}  // namespace transcript
