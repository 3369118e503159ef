#include <gtest/gtest.h>

#include "support/engine_process.h"

TEST(Startup, HandshakeTranscript) {
    const EngineRun run = runEngine("xboard\nprotover 2\nquit\n");
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    const std::string feature =
        "feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 myname=\"Pelvorn Velkarune 0.0.1\"";
    EXPECT_EQ(run.out, feature + "\nfeature done=1\n");
    const std::string banner = sizeof(void*) == 8
                                   ? "** Pelvorn Velkarune 0.0.1 Linux 64-bit build 2020-10-18 Velkarune 1.07.1"
                                   : "** Pelvorn Velkarune 0.0.1 Linux 32-bit build 2020-10-18 Velkarune 1.07.1";
    EXPECT_EQ(run.log, banner + "\n-> xboard\n-> protover 2\n<- " + feature + "\n<- feature done=1\n-> quit\n");
}
