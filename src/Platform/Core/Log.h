#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mg {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

/// The game's log. Lines go to every attached sink; with none attached they go to stderr.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    /// Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

/// Collects every log line while it lives; tests read it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    std::vector<std::string> Messages() const;
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    int CountLevel(LogLevel level) const;
    void Clear() { _lines.clear(); }

    /// How many captures are alive now; a line logged while one is is expected by its test.
    static int LiveCount();

private:
    std::vector<LogLine> _lines;
    int _sink;
};

}  // namespace mg
