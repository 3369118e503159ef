#include "protocol/commandloop.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>

#include "board/game.h"
#include "board/makemove.h"
#include "board/scores.h"
#include "board/state.h"
#include "evaluation/assessment.h"
#include "pelvorn.h"
#include "protocol/announce.h"
#include "protocol/display.h"
#include "protocol/moveinput.h"
#include "protocol/reader.h"
#include "version.h"

std::int16_t COMPUTERSIDE = 0;
int PAUSEMILLISECONDS = 10;

namespace {

// Tells the GUI: no ping, no setboard, bare coordinate moves, no memory
// command, no signals, and the engine's name.
constexpr const char* FEATURELINE =
    "feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 myname=\"" PELVORN_NAME "\"";

// Commands that are understood and need nothing done.
bool ISIGNORED(std::string_view AWORD) {
    for (std::string_view WORD :
         {"accepted", "easy", "hard", "level", "otim", "post", "random", "rejected", "result", "time", "xboard"})
        if (AWORD == WORD) return true;
    return false;
}

}  // namespace

void COMMANDLOOP() {
    std::string FULLCOMMAND;
    std::int16_t ENDS = 0;
    while (ENDS == 0) {
        // End of input counts as "quit", with nothing logged and no move.
        if (!READCOMMAND(FULLCOMMAND)) return;
        std::string LOGLINE = "-> ";
        LOGLINE += FULLCOMMAND;
        WRITELOG(LOGLINE);

        // The command word ends at the first blank; a tab does not end it.
        const std::string_view SHORTCOMMAND = std::string_view(FULLCOMMAND).substr(0, FULLCOMMAND.find(' '));

        if (ISIGNORED(SHORTCOMMAND)) {
            // understood; nothing to do
        } else if (SHORTCOMMAND == "display-assessment") {
            INITGAMETREE();
            const std::int16_t VALUE = ASSESSPOSITION(-NOBOUND, NOBOUND, SIDETOMOVE);
            WRITEOUTPUT("# Assessment = " + std::to_string(VALUE));
        } else if (SHORTCOMMAND == "display-board") {
            WRITEOUTPUT(DISPLAYBOARD());
        } else if (SHORTCOMMAND == "force") {
            COMPUTERSIDE = 0;
        } else if (SHORTCOMMAND == "go") {
            COMPUTERSIDE = SIDETOMOVE;
        } else if (SHORTCOMMAND == "new") {
            INITIALIZE();
            COMPUTERSIDE = 0;
        } else if (SHORTCOMMAND == "protover") {
            SEND(FEATURELINE);
            SEND("feature done=1");
        } else if (SHORTCOMMAND == "quit") {
            ENDS = 1;
        } else if (INPUTMOVE(FULLCOMMAND) == 0) {
            WRITELOG("** Illegal move or unknown command: " + FULLCOMMAND);
        }

        // Also after "quit" and after a refused line.
        if (COMPUTERSIDE == SIDETOMOVE) COMPUTERMOVE();
        if (PAUSEMILLISECONDS > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PAUSEMILLISECONDS));
    }
}
