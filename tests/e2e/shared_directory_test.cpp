// Engines side by side in one directory, as GUIs start them for a game of
// two engines or for a new game: each keeps a whole log of its own, and the
// log of a running engine is never emptied. Also the diagnostic of a log
// that cannot be opened.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

// The log name that the engine takes when the NUMBER - 1 names before it are in use.
std::string logName(int number) { return number == 1 ? "pelvorn.log" : "pelvorn-" + std::to_string(number) + ".log"; }

// Every file in `dir`, by name, with its text.
std::map<std::string, std::string> filesIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files[entry.path().filename().string()] = readFile(entry.path().string());
    return files;
}

// A log as a running engine holds it: its text, and the lock on it, taken
// through a descriptor of its own, as another process's would be.
class HeldLog {
public:
    HeldLog(const std::string& path, const std::string& text) {
        writeFile(path, text);
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLog() {
        if (fd_ >= 0) ::close(fd_);
    }
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

const std::string heldText = "** the log of an engine that is running\n-> e2e4\n";

// The dialogue of a game: the handshake, then `moves`, then "quit".
std::vector<std::string> game(const std::vector<std::string>& moves) {
    std::vector<std::string> commands = {"xboard", "protover 2"};
    commands.insert(commands.end(), moves.begin(), moves.end());
    commands.push_back("quit");
    return commands;
}

// Four different games: refused moves, searches for either side, force
// mode and the displays, which are not logged.
const std::vector<std::vector<std::string>> games = {
    game({"new", "e2e4", "d2d4"}),
    game({"new", "go", "e7e5", "b8c6"}),
    game({"new", "d2d4", "go", "c2c4", "g1f3"}),
    game({"new", "force", "e2e4", "e7e5", "g1f3", "b8c6", "display-board", "display-assessment", "e1e3"}),
};

}  // namespace

// Started at once, and fed their games a line at a time in turn, so that
// they all write at the same time: the first engine keeps "pelvorn.log",
// the others take the next names, and each log is the one that engine
// writes alone in a directory of its own.
TEST(E2eSharedDirectory, EnginesRunningAtOnceEachKeepAWholeLog) {
    std::vector<EngineRun> alone;
    for (const auto& commands : games) {
        alone.push_back(runEngine(input(commands)));
        ASSERT_FALSE(alone.back().timedOut);
        ASSERT_EQ(alone.back().status, 0);
    }

    TempDir dir;
    std::vector<std::unique_ptr<EngineProcess>> engines;
    // The first has its log open once it has answered the handshake; the
    // others start together. Each answers its handshake before any game
    // goes on, so that none has ended, and left its name free, before the
    // last has taken one.
    const std::size_t handshake = 2;
    engines.push_back(std::make_unique<EngineProcess>(dir.path));
    engines[0]->write(input({games[0].begin(), games[0].begin() + handshake}));
    ASSERT_EQ(splitLines(engines[0]->waitForLines(2)).size(), 2u);
    for (std::size_t i = 1; i < games.size(); i++) engines.push_back(std::make_unique<EngineProcess>(dir.path));
    for (std::size_t i = 1; i < games.size(); i++) {
        engines[i]->write(input({games[i].begin(), games[i].begin() + handshake}));
        ASSERT_EQ(splitLines(engines[i]->waitForLines(2)).size(), 2u) << "engine " << i;
    }
    std::size_t longest = 0;
    for (const auto& commands : games) longest = std::max(longest, commands.size());
    for (std::size_t line = handshake; line < longest; line++)
        for (std::size_t i = 0; i < games.size(); i++)
            if (line < games[i].size()) engines[i]->write(games[i][line] + "\n");

    for (std::size_t i = 0; i < games.size(); i++) {
        engines[i]->closeInput();
        const EngineRun run = engines[i]->wait();
        ASSERT_FALSE(run.timedOut) << "engine " << i;
        EXPECT_EQ(run.status, 0) << "engine " << i;
        EXPECT_EQ(run.out, alone[i].out) << "engine " << i;
        EXPECT_EQ(run.err, "") << "engine " << i;
    }

    std::map<std::string, std::string> logs = filesIn(dir.path);
    std::set<std::string> names;
    for (const auto& [name, text] : logs) names.insert(name);
    std::set<std::string> expectedNames;
    for (std::size_t i = 1; i <= games.size(); i++) expectedNames.insert(logName(static_cast<int>(i)));
    ASSERT_EQ(names, expectedNames);
    EXPECT_EQ(logs["pelvorn.log"], alone[0].log);
    // Which of the others took which name is theirs to race for.
    std::vector<std::string> others, othersAlone;
    for (std::size_t i = 1; i < games.size(); i++) {
        others.push_back(logs[logName(static_cast<int>(i) + 1)]);
        othersAlone.push_back(alone[i].log);
    }
    std::sort(others.begin(), others.end());
    std::sort(othersAlone.begin(), othersAlone.end());
    EXPECT_EQ(others, othersAlone);
}

// A GUI that starts the engine of a new game before the old one has read
// its "quit": the old one's last line still goes to the end of its own log.
TEST(E2eSharedDirectory, AnEngineStartedBesideARunningOneLeavesItsLogAlone) {
    TempDir dir;
    EngineProcess old(dir.path);
    old.write(input({"xboard", "protover 2", "new", "e2e4"}));
    ASSERT_EQ(splitLines(old.waitForLines(2)).size(), 2u);

    const EngineRun newer = runEngine(input({"xboard", "new", "e2e4", "d2d4", "quit"}), dir.path);
    ASSERT_FALSE(newer.timedOut);
    EXPECT_EQ(newer.status, 0);
    EXPECT_EQ(readFile(dir.path + "/pelvorn-2.log"), log({received("xboard"), received("new"), received("e2e4"),
                                                          received("d2d4"), refused("d2d4"), received("quit")}));

    old.write("quit\n");
    const EngineRun run = old.wait();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.log, log({received("xboard"), received("protover 2"),
                            sent("feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 "
                                 "myname=\"Pelvorn Velkarune 0.0.1\""),
                            sent("feature done=1"), received("new"), received("e2e4"), received("quit")}));
}

// How the engine holding "pelvorn.log" ends.
struct HolderEnding {
    const char* name;
    void (*end)(EngineProcess& engine);
};

// Names the case in test listings in place of its bytes.
void PrintTo(const HolderEnding& testCase, std::ostream* os) { *os << testCase.name; }

class StaleLog : public testing::TestWithParam<HolderEnding> {};

// The system drops the lock with the process, however it ends, so the
// next engine takes the first name again, also while others still run.
TEST_P(StaleLog, IsTakenAgainOnceItsEngineHasEnded) {
    TempDir dir;
    // Each opens its log as it starts: the second starts once the first has
    // answered, so the first has "pelvorn.log".
    EngineProcess first(dir.path);
    first.write(input({"xboard", "protover 2"}));
    ASSERT_EQ(splitLines(first.waitForLines(2)).size(), 2u);
    EngineProcess second(dir.path);
    second.write(input({"xboard", "protover 2"}));
    ASSERT_EQ(splitLines(second.waitForLines(2)).size(), 2u);
    ASSERT_NE(readFile(dir.path + "/pelvorn-2.log"), "");
    GetParam().end(first);
    ASSERT_FALSE(first.wait().timedOut);

    const EngineRun third = runEngine(input({"new", "quit"}), dir.path);
    ASSERT_FALSE(third.timedOut);
    EXPECT_EQ(third.status, 0);
    EXPECT_EQ(third.log, log({received("new"), received("quit")}));

    second.write("quit\n");
    ASSERT_EQ(second.wait().status, 0);
    EXPECT_EQ(readFile(dir.path + "/pelvorn-2.log"),
              log({received("xboard"), received("protover 2"),
                   sent("feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 "
                        "myname=\"Pelvorn Velkarune 0.0.1\""),
                   sent("feature done=1"), received("quit")}));
    EXPECT_EQ(filesIn(dir.path).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(E2eSharedDirectory, StaleLog,
                         testing::Values(HolderEnding{"Quit", [](EngineProcess& engine) { engine.write("quit\n"); }},
                                         HolderEnding{"Killed",
                                                      [](EngineProcess& engine) { engine.sendSignal(SIGKILL); }}),
                         [](const testing::TestParamInfo<HolderEnding>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// Names held by running engines and names left by ended ones: the engine
// takes the first name that nobody holds, empties it, and changes no other.
struct LogNamesCase {
    const char* name;
    std::vector<int> held;   // names locked, by number (1 is "pelvorn.log")
    std::vector<int> stale;  // names left with an old log, not locked
    int taken;               // the name the engine takes
};

// Names the case in test listings in place of its bytes.
void PrintTo(const LogNamesCase& testCase, std::ostream* os) { *os << testCase.name; }

class LogNames : public testing::TestWithParam<LogNamesCase> {};

TEST_P(LogNames, TheFirstNameNobodyHoldsIsTaken) {
    TempDir dir;
    std::map<std::string, std::string> before;
    std::vector<std::unique_ptr<HeldLog>> held;
    for (int number : GetParam().held) {
        held.push_back(std::make_unique<HeldLog>(dir.path + "/" + logName(number), heldText));
        ASSERT_TRUE(held.back()->locked());
        before[logName(number)] = heldText;
    }
    for (int number : GetParam().stale) writeFile(dir.path + "/" + logName(number), "-> an old line\n");

    const EngineRun run = runEngine("quit\n", dir.path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    std::map<std::string, std::string> expected = before;
    expected[logName(GetParam().taken)] = log({received("quit")});
    for (int number : GetParam().stale)
        if (number != GetParam().taken) expected[logName(number)] = "-> an old line\n";
    EXPECT_EQ(filesIn(dir.path), expected);
}

INSTANTIATE_TEST_SUITE_P(E2eSharedDirectory, LogNames,
                         testing::Values(LogNamesCase{"FirstHeld", {1}, {}, 2},
                                         LogNamesCase{"FirstTwoHeld", {1, 2}, {}, 3},
                                         LogNamesCase{"AGapIsFilled", {1, 3}, {}, 2},
                                         LogNamesCase{"StaleSecondReused", {1}, {2, 3}, 2},
                                         LogNamesCase{"StaleFirstReused", {2}, {1}, 1}),
                         [](const testing::TestParamInfo<LogNamesCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// Every name held: the engine stops as it does when the log cannot be
// opened, and leaves every log as it was.
TEST(E2eSharedDirectory, EveryNameHeldEndsWithStatusTwo) {
    TempDir dir;
    std::vector<std::unique_ptr<HeldLog>> held;
    std::map<std::string, std::string> before;
    for (int number = 1; number <= 100; number++) {
        held.push_back(std::make_unique<HeldLog>(dir.path + "/" + logName(number), heldText));
        ASSERT_TRUE(held.back()->locked());
        before[logName(number)] = heldText;
    }
    const EngineRun run = runEngine("xboard\nprotover 2\nquit\n", dir.path);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "pelvorn: cannot open pelvorn.log: file not found (in use, and so are pelvorn-2.log to "
              "pelvorn-100.log)\n");
    EXPECT_EQ(filesIn(dir.path), before);
}

namespace {

// The engine with no input in `dir`, subject to the permissions of files
// and directories even when this process is root, with standard output and
// error collected. Root gives up the power to override them (for good: out
// of its bounding set), else it runs the engine as `nobody`.
EngineRun runWithoutOverride(const std::string& dir, uid_t nobody, gid_t nogroup) {
    int outPipe[2], errPipe[2];
    EngineRun run;
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0) return run;
    const std::string binary = engineBinary();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (::geteuid() == 0 && ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0))
            ::_exit(126);
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    std::string* into[2] = {&run.out, &run.err};
    int fds[2] = {outPipe[0], errPipe[0]};
    while (fds[0] >= 0 || fds[1] >= 0) {
        pollfd polled[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (::poll(polled, 2, 60000) <= 0) break;
        for (int i = 0; i < 2; i++) {
            if (fds[i] < 0 || !(polled[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(fds[i], buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i]);
                fds[i] = -1;
            }
        }
    }
    for (int fd : fds)
        if (fd >= 0) ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace

// The log cannot be opened: the diagnostic names the failure as "file not
// found" and then the system's reason, which tells the user what to mend.
struct UnopenableReason {
    const char* name;
    void (*prepare)(const std::string& dir);
    std::string err;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const UnopenableReason& testCase, std::ostream* os) { *os << testCase.name; }

class UnopenableLogReason : public testing::TestWithParam<UnopenableReason> {};

TEST_P(UnopenableLogReason, IsNamedAfterFileNotFound) {
    TempDir dir;
    std::unique_ptr<HeldLog> held;
    if (std::string(GetParam().name) == "SecondNameIsADirectory") {
        held = std::make_unique<HeldLog>(dir.path + "/pelvorn.log", heldText);
        ASSERT_TRUE(held->locked());
    }
    GetParam().prepare(dir.path);
    const passwd* nobody = ::getpwnam("nobody");
    const EngineRun run = runWithoutOverride(dir.path, nobody != nullptr ? nobody->pw_uid : 65534,
                                             nobody != nullptr ? nobody->pw_gid : 65534);
    if (run.status == 126 || run.status == 127)
        GTEST_SKIP() << "the engine cannot be started without the power to override permissions: " << engineBinary();
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err);
}

// Where the permissions are not the point the directory is open to all,
// for an engine run as nobody.
INSTANTIATE_TEST_SUITE_P(
    E2eSharedDirectory, UnopenableLogReason,
    testing::Values(UnopenableReason{"ReadOnlyDirectory", [](const std::string& dir) { ::chmod(dir.c_str(), 0555); },
                                     "pelvorn: cannot open pelvorn.log: file not found (Permission denied)\n"},
                    UnopenableReason{"LogIsADirectory",
                                     [](const std::string& dir) {
                                         ::mkdir((dir + "/pelvorn.log").c_str(), 0700);
                                         ::chmod(dir.c_str(), 0777);
                                     },
                                     "pelvorn: cannot open pelvorn.log: file not found (Is a directory)\n"},
                    UnopenableReason{"LogInAMissingDirectory",
                                     [](const std::string& dir) {
                                         std::filesystem::create_symlink(dir + "/missing/pelvorn.log",
                                                                         dir + "/pelvorn.log");
                                         ::chmod(dir.c_str(), 0777);
                                     },
                                     "pelvorn: cannot open pelvorn.log: file not found (No such file or directory)\n"},
                    // A later name fails as the first one does.
                    UnopenableReason{"SecondNameIsADirectory",
                                     [](const std::string& dir) {
                                         ::mkdir((dir + "/pelvorn-2.log").c_str(), 0700);
                                         ::chmod(dir.c_str(), 0777);
                                         ::chmod((dir + "/pelvorn.log").c_str(), 0666);
                                     },
                                     "pelvorn: cannot open pelvorn-2.log: file not found (Is a directory)\n"}),
    [](const testing::TestParamInfo<UnopenableReason>& testInfo) { return std::string(testInfo.param.name); });
