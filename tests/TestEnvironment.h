#pragma once

#include <gtest/gtest.h>

namespace mgtest {

/// Points the data folder at a throw-away directory so no test touches real saves.
class TestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace mgtest
