/*
 * Checks that Vibrate passes length and strength to an installed handler after limiting them, and
 * that calls are counted.
 */
#include <gtest/gtest.h>

#include "Platform/Device/Device.h"

TEST(DeviceVibration, ABuzzReachesTheHostWithItsLengthAndStrengthWithinLimits) {
    struct Case {
        float seconds, strength;
        float gotSeconds, gotStrength;
    };
    // Input pair, then what the handler should see: 5 s is cut to 2, strength 2 to 1, and
    // negatives become 0.
    const Case cases[] = {{0.08f, 0.5f, 0.08f, 0.5f}, {5.f, 2.f, 2.f, 1.f}, {-1.f, -0.5f, 0.f, 0.f}};
    float gotSeconds = -1.f, gotStrength = -1.f;
    mg::Device::SetVibrationHandler([&](float s, float k) {
        gotSeconds = s;
        gotStrength = k;
    });
    const int before = mg::Device::vibrationCount();
    for (const Case& c : cases) {
        mg::Device::Vibrate(c.seconds, c.strength);
        EXPECT_FLOAT_EQ(gotSeconds, c.gotSeconds);
        EXPECT_FLOAT_EQ(gotStrength, c.gotStrength);
    }
    mg::Device::Vibrate();
    EXPECT_FLOAT_EQ(gotSeconds, mg::Device::kDefaultSeconds);
    EXPECT_FLOAT_EQ(gotStrength, mg::Device::kDefaultStrength);
    EXPECT_EQ(mg::Device::vibrationCount() - before, 4);
    // The handler refers to locals of this test, so it has to go before they do.
    mg::Device::SetVibrationHandler(nullptr);
}
