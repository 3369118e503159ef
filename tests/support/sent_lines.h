// A fixture for tests that read what the engine sends: the log goes to a
// temporary file (TempLogTest) and the GUI's lines, one entry per call of the
// writer, to SENT; the standard writer comes back after the test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pelvorn.h"
#include "support/temp_log.h"

class SentLinesTest : public TempLogTest {
protected:
    static inline std::vector<std::string> SENT;
    // The writer that was set before the test: standard output's.
    static inline void (*STANDARDWRITER)(std::string_view) = nullptr;

    void SetUp() override {
        TempLogTest::SetUp();
        SENT.clear();
        STANDARDWRITER = OUTPUTWRITER;
        OUTPUTWRITER = [](std::string_view ALINE) { SENT.emplace_back(ALINE); };
    }
    void TearDown() override {
        OUTPUTWRITER = STANDARDWRITER;
        TempLogTest::TearDown();
    }
};
