/*
 * Attaches a log sink when a test starts and removes it when the test ends, turning unexpected
 * error lines into failures of the running test.
 */
#include "Support/UndeclaredErrorCheck.h"

#include <cstdio>

#include "Platform/Core/Assert.h"
#include "Platform/Core/Log.h"

namespace mgtest {

void UndeclaredErrorCheck::OnTestStart(const ::testing::TestInfo&) {
    _sink = mg::Log::AddSink([](const mg::LogLine& line) {
        bool captured = mg::LogCapture::LiveCount() > 0;
        if (line.level == mg::LogLevel::Error) {
            // Assertion text is tested before the capture count, so a live LogCapture cannot
            // excuse it; other errors fail only when that count is zero.
            if (line.message.find(mg::kAssertFailedText) != std::string::npos)
                ADD_FAILURE() << line.message;
            else if (!captured)
                ADD_FAILURE() << "error logged with no LogCapture expecting it: " << line.message;
        }
        // With a sink attached the log no longer writes to stderr itself.
        if (!captured) std::fprintf(stderr, "[%s] %s\n", mg::LogLevelName(line.level), line.message.c_str());
    });
}

void UndeclaredErrorCheck::OnTestEnd(const ::testing::TestInfo&) {
    mg::Log::RemoveSink(_sink);
    _sink = 0;
}

}  // namespace mgtest
