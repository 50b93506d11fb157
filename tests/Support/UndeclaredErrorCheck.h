#pragma once

#include <gtest/gtest.h>

namespace mgtest {

/// Fails a test that logs an error line while no LogCapture of its own is alive to expect it, and any
/// test in which a release build's MG_ASSERT fails, captured or not. Other lines go to stderr as usual.
class UndeclaredErrorCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override;
    void OnTestEnd(const ::testing::TestInfo&) override;

private:
    int _sink = 0;
};

}  // namespace mgtest
