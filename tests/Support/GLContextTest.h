#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Rendering/OffscreenGLContext.h"

namespace mgtest {

/// A fixture whose tests share one offscreen GL context of `Width` x `Height` pixels for the suite:
/// making one costs more than a frame. On a machine without GL every test of the suite is skipped.
/// A fixture that extends SetUp calls this one first and returns when IsSkipped().
template <int Width, int Height>
class GLContextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_context = mg::OffscreenGLContext::Create(Width, Height, &s_why); }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override {
        if (!s_context) GTEST_SKIP() << "no GL context on this machine, drawing not tested: " << s_why;
        ASSERT_TRUE(s_context->MakeCurrent());
    }
    void TearDown() override {
        if (s_context) s_context->MakeCurrent();
    }

    /// The framebuffer's pixels after `draw` ran with the context current.
    template <class Draw>
    std::vector<std::uint8_t> Pixels(Draw&& draw) {
        s_context->MakeCurrent();
        draw();
        return s_context->ReadPixels();
    }

private:
    static inline std::unique_ptr<mg::OffscreenGLContext> s_context;
    static inline std::string s_why;
};

}  // namespace mgtest
