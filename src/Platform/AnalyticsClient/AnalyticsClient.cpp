#include "Platform/AnalyticsClient/AnalyticsClient.h"

#include <system_error>

#include "Platform/Core/Log.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Files/Files.h"

namespace mg {
namespace {
constexpr std::size_t kDefaultLogLimit = 1024 * 1024;
constexpr std::size_t kMinLogLimit = 256;
constexpr std::size_t kRecorderLimit = 4096;

struct ClientState {
    bool initialized = false;
    std::size_t logLimit = kDefaultLogLimit;
    bool writeErrorReported = false;
    std::vector<AnalyticsEvent> sent;
};

ClientState& Client() {
    static ClientState state;
    return state;
}

void ReportWriteError(const std::string& message) {
    // One line per run is enough: a full disk would otherwise flood the log.
    if (Client().writeErrorReported) return;
    Client().writeErrorReported = true;
    Log::Error(message);
}

// Drops whole lines from the front until the log fits three quarters of the cap, so that a
// full log is not rewritten on every event. Only that tail is read: a log grown far past the cap
// (a sparse file claims any size) still trims instead of failing.
void TrimLog(const std::filesystem::path& path) {
    std::string error;
    std::size_t keep = Client().logLimit * 3 / 4;
    std::uintmax_t size = 0;
    auto tail = Files::ReadFileTail(path, keep, &size, &error);
    if (!tail) return ReportWriteError("Analytics log not trimmed: " + error);
    std::string_view rest(*tail);
    // The tail starts inside a line unless it is the whole log. A line we write never holds a NUL,
    // so after the last one (the hole of a sparse or torn file) a line of ours begins.
    if (std::size_t hole = rest.rfind('\0'); hole != std::string_view::npos) {
        rest = rest.substr(hole + 1);
    } else if (size > tail->size()) {
        std::size_t end = rest.find('\n');
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (!Files::WriteFileAtomic(path, rest, &error)) ReportWriteError("Analytics log not trimmed: " + error);
}

void Queue(const AnalyticsEvent& event) {
    nlohmann::json line = event.ToJson();
    line["ts"] = WallClock::NowEpochMilliseconds();
    // Texts come from content and callers; a broken UTF-8 byte must not stop the game.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::filesystem::path path = AnalyticsClient::LogPath();
    std::string error;
    if (!Files::AppendFile(path, text, &error))
        return ReportWriteError("Analytics log not writable: " + error);
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > Client().logLimit) TrimLog(path);
}
}  // namespace

void AnalyticsClient::Initialize() {
    if (Client().initialized) return;
    Client().initialized = true;
    // A trim killed before its rename leaves its temporary beside the log.
    Files::SweepStaleTemporaries(LogPath().parent_path());
    Log::Info("Analytics client initialised");
}

bool AnalyticsClient::initialized() {
    return Client().initialized;
}

void AnalyticsClient::NewDesignEvent(const std::string& eventId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.eventId = eventId;
    Send(e);
}

void AnalyticsClient::NewDesignEvent(const std::string& eventId, float value) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.eventId = eventId;
    e.value = value;
    Send(e);
}

namespace {
AnalyticsEvent Progression(AnalyticsClient::Status status, const std::string& p1, const std::string& p2,
                           const std::string& p3) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.progression.push_back(p1);
    if (!p2.empty()) e.progression.push_back(p2);
    if (!p2.empty() && !p3.empty()) e.progression.push_back(p3);
    return e;
}
}  // namespace

void AnalyticsClient::NewProgressionEvent(Status status, const std::string& progression01,
                                          const std::string& progression02,
                                          const std::string& progression03) {
    Send(Progression(status, progression01, progression02, progression03));
}

void AnalyticsClient::NewProgressionEvent(Status status, const std::string& progression01,
                                          const std::string& progression02, const std::string& progression03,
                                          int score) {
    AnalyticsEvent e = Progression(status, progression01, progression02, progression03);
    e.score = score;
    Send(e);
}

void AnalyticsClient::NewResourceEvent(Flow flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Resource;
    e.flow = flow;
    e.currency = currency;
    e.amount = amount;
    e.itemType = itemType;
    e.itemId = itemId;
    Send(e);
}

void AnalyticsClient::Send(const AnalyticsEvent& event) {
    Queue(event);
    auto& sent = Client().sent;
    if (sent.size() >= kRecorderLimit) sent.erase(sent.begin());
    sent.push_back(event);
    OnEventSent().Invoke(event);
}

Event<const AnalyticsEvent&>& AnalyticsClient::OnEventSent() {
    static Event<const AnalyticsEvent&> event;
    return event;
}

const std::vector<AnalyticsEvent>& AnalyticsClient::SentEvents() {
    return Client().sent;
}
void AnalyticsClient::ClearSentEvents() {
    Client().sent.clear();
}

std::filesystem::path AnalyticsClient::LogPath() {
    return Files::PersistentDataPath() / "analytics.log";
}

void AnalyticsClient::SetLogSizeLimit(std::size_t bytes) {
    Client().logLimit = bytes < kMinLogLimit ? kMinLogLimit : bytes;
}
std::size_t AnalyticsClient::LogSizeLimit() {
    return Client().logLimit;
}

void AnalyticsClient::ResetForTests() {
    Client().initialized = false;
    Client().logLimit = kDefaultLogLimit;
    Client().writeErrorReported = false;
    Client().sent.clear();
}

}  // namespace mg
