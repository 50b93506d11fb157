/*
 * Checks events, whose handlers live only as long as the Subscription that Subscribe returns, and
 * the rotation conventions of the Math helpers. The event tests remove handlers from inside a
 * raise, by the end of a scope and after the event itself is gone. The math tests compare rotated
 * vectors and angles with small tolerances, since the values are floats.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"

using namespace mg;

TEST(Events, SubscriptionEndsWithItsScopeAndHandlersMayUnsubscribeWhileRaised) {
    Event<int> e;
    int sum = 0;
    e.Invoke(1);  // empty list: nothing happens
    // Declared outside the inner scope so the first handler can capture it before it is assigned.
    Subscription second;
    {
        auto first = e.Subscribe([&](int x) {
            sum += x;
            second.Reset();
        });
        second = e.Subscribe([&](int x) { sum += 100 * x; });
        e.Invoke(1);
        EXPECT_EQ(sum, 1);  // the first removed the second before it ran
    }
    e.Invoke(1);
    EXPECT_EQ(sum, 1);
    EXPECT_FALSE(e.HasHandlers());
}

TEST(Events, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription s;
    {
        Event<> e;
        s = e.Subscribe([] {});
    }
    s.Reset();
}

TEST(MathConventions, EulerAppliesZThenXThenYAndRoundTrips) {
    EXPECT_NEAR(glm::distance(Math::Euler(0, 90, 0) * Math::Forward(), Vector3(1, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(Math::Euler(90, 0, 0) * Math::Forward(), Vector3(0, -1, 0)), 0.f, 1e-5f);
    // Yaw after pitch: looking down then turned right still looks down.
    EXPECT_NEAR(glm::distance(Math::Euler(90, 90, 0) * Math::Forward(), Vector3(0, -1, 0)), 0.f, 1e-5f);
    const Vector3 cases[] = {{10, 20, 30}, {350, 45, 0}, {0, 270, 15}, {80, 190, 300}};
    for (auto e : cases) {
        // The x of 350 must come back as 350, not -10; z is checked only through the whole
        // rotation.
        Vector3 back = Math::EulerAngles(Math::Euler(e));
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f);
        EXPECT_NEAR(back.x, e.x, 0.01f);
        EXPECT_NEAR(back.y, e.y, 0.01f);
    }
}

TEST(MathConventions, LookRotationFacesTheTargetWithUpKept) {
    Quaternion q = Math::LookRotation({1, 0, 0});
    EXPECT_NEAR(Math::EulerAngles(q).y, 90.f, 1e-3f);
    EXPECT_NEAR(glm::distance(q * Math::Up(), Math::Up()), 0.f, 1e-5f);
    EXPECT_NEAR(Math::Angle(Vector3(1, 0, 0), Vector3(0, 0, -1)), 90.f, 1e-4f);
    // The short way across the wrap: 350 to 10 is 20, not -340.
    EXPECT_NEAR(Math::DeltaAngle(350.f, 10.f), 20.f, 1e-4f);
}
