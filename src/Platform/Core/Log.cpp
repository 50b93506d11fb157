/*
 * Sends each log line to a table of numbered sinks, or to stderr while the table is empty.
 * LogCapture is one such sink: it registers in its constructor and unregisters in its destructor,
 * and its queries scan the lines gathered in between.
 */
#include "Platform/Core/Log.h"

#include <cstdio>
#include <map>

namespace mg {
namespace {

struct SinkTable {
    std::map<int, Log::Sink> sinks;
    // Ids start at 1, which leaves 0 free to mean "no sink", as LogConsole uses it.
    int nextId = 1;
};

SinkTable& Table() {
    // Built on first use, so logging during static initialisation already finds a constructed
    // table.
    static SinkTable table;
    return table;
}

int g_liveCaptures = 0;

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(const std::string& message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(const std::string& message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(const std::string& message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, const std::string& message) {
    LogLine line{level, message};
    auto& table = Table();
    if (table.sinks.empty()) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
        return;
    }
    // A sink may remove itself while it runs.
    auto sinks = table.sinks;
    // The map is ordered by id and ids rise, so sinks run in the order they were added.
    for (auto& [id, sink] : sinks)
        sink(line);
}

int Log::AddSink(Sink sink) {
    auto& table = Table();
    int id = table.nextId++;
    table.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    Table().sinks.erase(id);
}

LogCapture::LogCapture() {
    // The closure holds this, so the capture must stay at one address and remove its sink before
    // it dies.
    _sink = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
    ++g_liveCaptures;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sink);
    --g_liveCaptures;
}

int LogCapture::LiveCount() {
    return g_liveCaptures;
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (auto& l : _lines)
        out.push_back(l.message);
    return out;
}

bool LogCapture::Contains(const std::string& text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a message that holds the text twice adds one.
int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.message.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (auto& l : _lines)
        if (l.level == level) ++n;
    return n;
}

}  // namespace mg
