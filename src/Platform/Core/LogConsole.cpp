/*
 * Prints the first line of a run at once, holds back its repeats and writes their count when the
 * run ends. The lines A, A, A, B come out as A, A (x3), B.
 */
#include "Platform/Core/LogConsole.h"

namespace mg {

LogConsole::LogConsole(std::function<void(const std::string&)> write) : _write(std::move(write)) {}

LogConsole::~LogConsole() {
    Detach();
    Flush();
}

std::string LogConsole::Format(const LogLine& line) {
    return std::string("[") + LogLevelName(line.level) + "] " + line.message;
}

void LogConsole::Add(const LogLine& line) {
    // A zero count means no run is open, so after a Flush even a line equal to _last is printed
    // again.
    if (_count > 0 && line.level == _last.level && line.message == _last.message) {
        ++_count;
        return;
    }
    Flush();
    _last = line;
    _count = 1;
    if (_write) _write(Format(line));
}

void LogConsole::Flush() {
    if (_count > 1 && _write) _write(Format(_last) + " (x" + std::to_string(_count) + ")");
    _count = 0;
}

void LogConsole::Attach() {
    if (!_sink) _sink = Log::AddSink([this](const LogLine& line) { Add(line); });
}

void LogConsole::Detach() {
    if (_sink) Log::RemoveSink(_sink);
    _sink = 0;
}

}  // namespace mg
