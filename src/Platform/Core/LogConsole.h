#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Platform/Core/Log.h"

namespace mg {

/// A console for people: writes each log line as "[level] message", but a run of one identical
/// line (same level, same text) shows once when it starts and once more as "message (xN)" with
/// the run's whole count when a different line arrives or on Flush. A game that logs the same
/// event every frame then stays readable; sinks that must keep every line attach separately.
class LogConsole {
public:
    /// `write` receives whole lines, without the newline.
    explicit LogConsole(std::function<void(const std::string&)> write);
    /// Flushes.
    ~LogConsole();
    LogConsole(const LogConsole&) = delete;
    LogConsole& operator=(const LogConsole&) = delete;

    void Add(const LogLine& line);
    /// Writes the count of the run in progress, if it repeated; the next line starts afresh.
    void Flush();

    /// Adds itself as a log sink until Detach (or destruction).
    void Attach();
    void Detach();

private:
    static std::string Format(const LogLine& line);

    std::function<void(const std::string&)> _write;
    LogLine _last{LogLevel::Info, {}};
    std::uint64_t _count = 0;
    int _sink = 0;
};

}  // namespace mg
