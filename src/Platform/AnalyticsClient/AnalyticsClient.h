#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/AnalyticsClient/AnalyticsEvent.h"
#include "Platform/Core/Event.h"

namespace mg {

/// The analytics service client. Initialised once at start-up. Every event is queued as one
/// JSON line in `analytics.log` in the persistent data folder (the transport reads it from
/// there); the log is capped in size and loses its oldest lines first. Sending never fails
/// for the caller: a write error is logged once and the event still reaches the recorder.
class AnalyticsClient {
public:
    using Status = AnalyticsEvent::ProgressionStatus;
    using Flow = AnalyticsEvent::ResourceFlow;

    static void Initialize();
    static bool initialized();

    static void NewDesignEvent(const std::string& eventId);
    static void NewDesignEvent(const std::string& eventId, float value);
    /// `progression02`/`progression03` are left out when empty.
    static void NewProgressionEvent(Status status, const std::string& progression01,
                                    const std::string& progression02 = "",
                                    const std::string& progression03 = "");
    static void NewProgressionEvent(Status status, const std::string& progression01,
                                    const std::string& progression02, const std::string& progression03,
                                    int score);
    static void NewResourceEvent(Flow flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    /// Queues, records and raises OnEventSent.
    static void Send(const AnalyticsEvent& event);

    /// Raised for every event sent, after it was queued.
    static Event<const AnalyticsEvent&>& OnEventSent();

    /// The recorder: every event sent since the last clear (the newest 4096 at most).
    static const std::vector<AnalyticsEvent>& SentEvents();
    static void ClearSentEvents();

    /// <persistent data folder>/analytics.log
    static std::filesystem::path LogPath();
    /// [Limits: >= 256] bytes; default 1 MiB. Over it, the oldest lines go until the log
    /// is at most three quarters of the cap.
    static void SetLogSizeLimit(std::size_t bytes);
    static std::size_t LogSizeLimit();

    /// Not initialised, recorder empty, default cap (the log file is left alone).
    static void ResetForTests();
};

}  // namespace mg
