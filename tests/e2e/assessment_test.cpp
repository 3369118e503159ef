// "display-assessment": the static value for the side to move, on standard output only.
#include <gtest/gtest.h>

#include "e2e/transcript.h"
#include "support/engine_process.h"

using namespace transcript;

TEST(E2eAssessment, DisplayedAfterNewAndAfterAMove) {
    const EngineRun run = runEngine("new\ndisplay-assessment\ne2e4\ndisplay-assessment\nquit\n", "", 60);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "# Assessment = 0\n# Assessment = -4\n");
    EXPECT_EQ(run.log, log(receivedAll({"new", "display-assessment", "e2e4", "display-assessment", "quit"})));
}
