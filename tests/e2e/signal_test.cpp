// Ending by a termination signal: at once whatever the engine does, yet never
// between a line sent and its log line.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>

#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

namespace {

const std::string termination = "pelvorn: ended by a termination signal (SIGTERM)\n";

// Lets this thread win the race against the engines it starts meanwhile:
// all run on this thread's processor, and the engine's write of a line
// hands that processor to this thread at once, which then signals before
// the engine can go on. This thread takes a real-time policy where the
// system allows it (its engines keep the normal one); elsewhere each engine
// takes the idle policy, which any process may give its child.
class WinningTheRace {
public:
    WinningTheRace() {
        if (::sched_getaffinity(0, sizeof savedProcessors_, &savedProcessors_) == 0) {
            int cpu = ::sched_getcpu();
            for (int candidate = 0; (cpu < 0 || !CPU_ISSET(cpu, &savedProcessors_)) && candidate < CPU_SETSIZE;
                 candidate++)
                if (CPU_ISSET(candidate, &savedProcessors_)) cpu = candidate;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pinned_ = ::sched_setaffinity(0, sizeof one, &one) == 0;
        }
        sched_param lowest{};
        lowest.sched_priority = ::sched_get_priority_min(SCHED_FIFO);
        realTime_ = ::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &lowest) == 0;
    }
    ~WinningTheRace() {
        const sched_param none{};
        if (realTime_) ::sched_setscheduler(0, SCHED_OTHER, &none);
        if (pinned_) ::sched_setaffinity(0, sizeof savedProcessors_, &savedProcessors_);
    }
    WinningTheRace(const WinningTheRace&) = delete;
    WinningTheRace& operator=(const WinningTheRace&) = delete;

    void started(const EngineProcess& engine) const {
        const sched_param none{};
        if (!realTime_) ::sched_setscheduler(engine.pid(), SCHED_IDLE, &none);
    }

private:
    cpu_set_t savedProcessors_;
    bool pinned_ = false;
    bool realTime_ = false;
};

// What a GUI does when it adjudicates straight after the engine's move:
// "new" and "go", and SIGTERM the moment the move line arrives. Returns the
// faults of the run, each with its evidence.
std::map<std::string, std::string> terminateAfterTheMove(const WinningTheRace& race) {
    TempDir dir;
    EngineProcess engine(dir.path);
    race.started(engine);
    engine.write("new\ngo\n");
    const std::string out = engine.waitForLines(1);
    if (out.rfind("move ", 0) != 0) return {{"no move line first", out}};
    engine.sendSignal(SIGTERM);
    const EngineRun run = engine.wait(10);
    if (run.timedOut) return {{"did not end", run.log}};

    std::map<std::string, std::string> faults;
    const std::string move = splitLines(out)[0];
    if (run.log.find(sent(move) + '\n') == std::string::npos)
        faults["the log lacks \"" + sent(move) + "\""] = run.log;
    else if (run.log != log({received("new"), received("go"), sent(move)}))
        faults["the log differs"] = run.log;
    if (run.signal != 0 || run.status != 13)
        faults["not exit status 13"] =
            "status " + std::to_string(run.status) + ", signal " + std::to_string(run.signal);
    if (run.err != termination) faults["not the diagnostic"] = run.err;
    return faults;
}

}  // namespace

// An engine with the race loses the line in nearly every run.
TEST(E2eSignals, TerminationRightAfterTheMoveKeepsItInTheLog) {
    constexpr int runs = 200;
    const WinningTheRace race;
    std::map<std::string, int> counts;
    std::map<std::string, std::string> examples;
    int done = 0;
    // One engine that outlives its signal is enough, and waiting out more is slow.
    for (; done < runs && counts.count("did not end") == 0; done++)
        for (const auto& [fault, evidence] : terminateAfterTheMove(race)) {
            counts[fault]++;
            examples.emplace(fault, evidence);
        }
    for (const auto& [fault, count] : counts)
        ADD_FAILURE() << fault << ": " << count << " of " << done << " runs; for instance:\n" << examples[fault];
}

// A signal while the engine waits for the next command ends it at once:
// nothing that holds signals back may stay in force after a line is sent.
struct WaitingCase {
    const char* name;
    EngineProcess::Input input;
};

// Names the case in test listings in place of its bytes.
void PrintTo(const WaitingCase& testCase, std::ostream* os) { *os << testCase.name; }

class WaitingForInput : public testing::TestWithParam<WaitingCase> {};

TEST_P(WaitingForInput, TerminationEndsTheEngineAtOnce) {
    TempDir dir;
    EngineProcess engine(dir.path, "", GetParam().input);
    engine.write("new\ngo\n");
    const std::string out = engine.waitForLines(1);
    ASSERT_EQ(out.rfind("move ", 0), 0u) << out;
    // Well past the pause after the command: the engine now waits in its read.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    engine.sendSignal(SIGTERM);
    const EngineRun run = engine.wait(10);
    ASSERT_FALSE(run.timedOut) << "the signal did not end an engine waiting for input";
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 13);
    EXPECT_EQ(run.err, termination);
    EXPECT_EQ(run.out, out);
    EXPECT_EQ(run.log, log({received("new"), received("go"), sent(splitLines(out)[0])}));
}

INSTANTIATE_TEST_SUITE_P(E2eSignals, WaitingForInput,
                         testing::Values(WaitingCase{"Pipe", EngineProcess::Input::Pipe},
                                         WaitingCase{"Terminal", EngineProcess::Input::Terminal}),
                         [](const testing::TestParamInfo<WaitingCase>& testInfo) {
                             return std::string(testInfo.param.name);
                         });

// A signal during a search ends it there, without a move. The test signals
// as soon as "go" is in the log; a search that finishes first makes the
// attempt inconclusive, and one in a few attempts must end mid-search.
TEST(E2eSignals, TerminationEndsASearchAtOnce) {
    // Ends with white to move in a queen's gambit, a search of some 25000 nodes.
    const std::vector<std::string> moves = {"d2d4", "d7d5", "c2c4", "e7e6", "b1c3", "g8f6",
                                            "c1g5", "f8e7", "e2e3", "e8g8", "g1f3", "b8d7"};
    std::vector<std::string> commands = {"new"};
    commands.insert(commands.end(), moves.begin(), moves.end());
    commands.push_back("go");
    constexpr int attempts = 10;
    int attempt = 0;
    for (; attempt < attempts; attempt++) {
        TempDir dir;
        EngineProcess engine(dir.path);
        // A line sent first, so that a search after it shows nothing held over.
        engine.write("new\ngo\n");
        const std::string out = engine.waitForLines(1);
        ASSERT_EQ(out.rfind("move ", 0), 0u) << out;
        std::vector<std::string> expected = {received("new"), received("go"), sent(splitLines(out)[0])};
        for (const std::string& command : commands) expected.push_back(received(command));
        engine.write(input(commands));
        const std::string wholeLog = log(expected);
        const auto start = std::chrono::steady_clock::now();
        while (readFile(dir.path + "/pelvorn.log") != wholeLog &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
            std::this_thread::yield();
        engine.sendSignal(SIGTERM);
        const EngineRun run = engine.wait(10);
        ASSERT_FALSE(run.timedOut);
        ASSERT_EQ(run.signal, 0);
        ASSERT_EQ(run.status, 13);
        ASSERT_EQ(run.err, termination);
        if (run.out != out) continue;  // the search was over before the signal
        EXPECT_EQ(run.log, wholeLog);
        break;
    }
    EXPECT_LT(attempt, attempts) << "no signal ended a search before its move was sent";
}
