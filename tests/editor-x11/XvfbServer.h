// A virtual X server for one test program: started on a free display number before the first
// test and stopped after the last, with DISPLAY pointing at it meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>

class XvfbServer : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

private:
    pid_t pid_ = -1;
};
