// The output door: SEND and WRITEOUTPUT hand each line to OUTPUTWRITER, once
// and whole, and SEND logs it as ever; with the standard writer the line
// reaches standard output, with another one nothing does.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pelvorn.h"
#include "support/sent_lines.h"

namespace {

class Output : public SentLinesTest {
protected:
    static std::string log() {
        std::fflush(APPLOG);
        std::string text;
        std::rewind(APPLOG);
        for (int c; (c = std::fgetc(APPLOG)) != EOF;) text += static_cast<char>(c);
        return text;
    }
};

struct Case {
    const char* name;
    bool viaSend;      // SEND, or WRITEOUTPUT, which logs nothing
    const char* line;  // one call, which may hold line feeds of its own
    const char* logged;
};

const Case cases[] = {
    {"move", true, "move e2e4", "<- move e2e4\n"},
    {"empty", true, "", "<- \n"},
    {"display", false, "# r n b q k b n r \n# White to move", ""},
    {"assessment", false, "# Assessment = 0", ""},
};

}  // namespace

TEST_F(Output, ASetWriterTakesEveryLineAndStandardOutputNone) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SENT.clear();
        const std::size_t before = log().size();
        testing::internal::CaptureStdout();
        if (c.viaSend)
            SEND(c.line);
        else
            WRITEOUTPUT(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(SENT, std::vector<std::string>{c.line});
        EXPECT_EQ(log().substr(before), c.logged);
    }
}

TEST_F(Output, TheStandardWriterWritesTheLineAndItsLineFeed) {
    OUTPUTWRITER = STANDARDWRITER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStdout();
        if (c.viaSend)
            SEND(c.line);
        else
            WRITEOUTPUT(c.line);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.line) + "\n");
    }
    EXPECT_TRUE(SENT.empty());
}
