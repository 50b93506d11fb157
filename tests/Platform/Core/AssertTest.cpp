/*
 * Checks what MG_ASSERT does when its condition holds and when it fails. Builds that abort on a
 * failure use death tests, which also cover the asserts inside Ref and Component; other builds
 * check the logged line and the false result. The expected text holds the line number of the
 * assert itself, so the line constant and the assert must stay next to each other.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Core/Assert.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Ref.h"

namespace {

class AssertProbe : public mg::Component {
    MG_COMPONENT(AssertProbe)
};

// A failing assert's line, as written on stderr or to the log.
std::string LineOf(const char* file, int line) {
    return std::string(file) + ":" + std::to_string(line) + ": assertion failed: ";
}

// Rises only when the message expression is evaluated, which shows that a holding assert skips
// that work.
int g_messagesBuilt = 0;
std::string CountedMessage() {
    ++g_messagesBuilt;
    return "built";
}

}  // namespace

TEST(Assert, AHoldingConditionIsTrueAndNeverBuildsItsMessage) {
    mg::LogCapture log;
    g_messagesBuilt = 0;
    int value = 3;
    EXPECT_TRUE(MG_ASSERT(value == 3, CountedMessage()));
    EXPECT_EQ(g_messagesBuilt, 0);
    EXPECT_TRUE(log.Lines().empty());
}

#if MG_ASSERTS_ABORT

TEST(AssertDeathTest, AFailureNamesFileLineConditionAndMessageThenAborts) {
    // This style starts the test program afresh for the child process instead of relying on a bare
    // fork, which matters once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    int* missing = nullptr;
    // The assert must stay on the very next line, or the number no longer matches. The expected
    // text is a regular expression, hence the escaped dot in the file name.
    const int line = __LINE__ + 1;
    EXPECT_DEATH(MG_ASSERT(missing, "no target to follow"),
                 LineOf("tests/Platform/Core/AssertTest\\.cpp", line) + "missing: no target to follow");
}

TEST(AssertDeathTest, ReachingThroughARefToADestroyedObjectAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Lives on the heap so that it can be destroyed while the Ref still exists.
    auto probe = std::make_unique<AssertProbe>();
    mg::Ref<AssertProbe> ref(probe.get());
    probe.reset();
    ASSERT_TRUE(ref.RefersToDestroyed());
    EXPECT_DEATH((void)ref->enabled(),
                 "Platform/Core/Ref\\.h:[0-9]+: assertion failed: object: Ref used after");
    EXPECT_DEATH((void)(*ref).enabled(), "Ref\\.h:[0-9]+: assertion failed");
    // A Ref that never pointed to anything aborts just like one whose object was destroyed.
    EXPECT_DEATH((void)mg::Ref<AssertProbe>()->enabled(), "Ref\\.h:[0-9]+: assertion failed");
}

TEST(AssertDeathTest, AComponentWithoutAGameObjectAbortsWhenAskedForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Built directly instead of through AddComponent, so it has no owner.
    AssertProbe probe;
    EXPECT_DEATH((void)probe.gameObject(),
                 "Platform/Core/Component\\.h:[0-9]+: assertion failed: _owner: component used before");
    EXPECT_DEATH((void)probe.transform(), "Component\\.h:[0-9]+: assertion failed: _owner");
}

#else

// Release builds log the line and hand the caller false; the test main fails any test that logs one, so
// the failure it adds is expected here.
TEST(Assert, AFailureInAReleaseBuildLogsFileLineAndMessageAndIsFalse) {
    mg::LogCapture log;
    int* missing = nullptr;
    // Starts true, so the false checked below must come from the assert. The line constant again
    // counts on the assert following directly.
    bool held = true;
    const int line = __LINE__ + 1;
    EXPECT_NONFATAL_FAILURE(held = MG_ASSERT(missing, "no target to follow"), "assertion failed");
    EXPECT_FALSE(held);
    ASSERT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].message,
              LineOf("tests/Platform/Core/AssertTest.cpp", line) + "missing: no target to follow");
}

#endif
