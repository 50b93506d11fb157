/*
 * Checks which texts ParseRenderScale accepts as a render scale, and that the program turns a
 * refused one into exit code 2 and a message.
 */
#include <gtest/gtest.h>

#include "Support/RunCommand.h"

#include <string>

#include "App/DesktopHost.h"

TEST(DesktopOptions, RenderScaleTakesOneFiniteNumberAboveZeroAndAtMostTwo) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"1", true, 1.f},       {"0.5", true, 0.5f},    {"2", true, 2.f},    {"2.0", true, 2.f},
        {"1e-3", true, 0.001f}, {"0", false, 0.f},      {"-0", false, 0.f},  {"-0.5", false, 0.f},
        {"2.0001", false, 0.f}, {"1e39", false, 0.f},   {"inf", false, 0.f}, {"nan", false, 0.f},
        {"", false, 0.f},       {"half", false, 0.f},   {"1x", false, 0.f},  {"0.5 ", false, 0.f},
        {" 0.5", false, 0.f},   {"1e-400", false, 0.f},
    };
    for (const Case& c : cases) {
        // -7 is outside the accepted range, so a refused text that still wrote to the output would
        // be noticed: the caller's value has to survive a failure.
        float out = -7.f;
        EXPECT_EQ(DesktopOptions::ParseRenderScale(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_FLOAT_EQ(out, c.ok ? c.value : -7.f) << "'" << c.text << "'";
    }
}

#ifdef MAULGRIM_BINARY
TEST(DesktopOptions, ABadRenderScaleStopsTheStartWithExitCodeTwoBeforeAnyWindow) {
    // 2>&1 joins the error stream to the captured output, so the message is found whichever stream
    // it is written to.
    std::string cmd = MAULGRIM_BINARY " --render-scale 3 --frames 1 2>&1";
    const auto [output, exitCode] = mgtest::RunCommand(cmd);
    EXPECT_EQ(exitCode, 2) << output;
    EXPECT_NE(output.find("--render-scale needs a number above 0 and at most 2, not '3'"), std::string::npos)
        << output;
}
#endif
