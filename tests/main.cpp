/*
 * Runs the tests under GoogleTest, which takes ownership of the environment and the listener
 * created here with new.
 */
#include <gtest/gtest.h>

#include "Support/UndeclaredErrorCheck.h"
#include "TestEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new mgtest::TestEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new mgtest::UndeclaredErrorCheck());
    return RUN_ALL_TESTS();
}
