// A fixture for tests that reach SEND: the log goes to a temporary file that
// disappears with the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>

#include "pelvorn.h"

class TempLogTest : public testing::Test {
protected:
    void SetUp() override {
        APPLOG = std::tmpfile();
        ASSERT_NE(APPLOG, nullptr);
    }
    void TearDown() override {
        std::fclose(APPLOG);
        APPLOG = nullptr;
    }
};
