#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mg {

/// One event as the analytics service receives it: design, progression or resource.
struct AnalyticsEvent {
    enum class Kind { Design, Progression, Resource };
    enum class ProgressionStatus { Start, Complete, Fail };
    enum class ResourceFlow { Source, Sink };

    Kind kind = Kind::Design;

    // Design: an id whose parts are separated by ':', with an optional value.
    std::string eventId;
    std::optional<float> value;

    // Progression: one to three texts; complete and fail carry a score.
    ProgressionStatus status = ProgressionStatus::Start;
    std::vector<std::string> progression;
    std::optional<int> score;

    // Resource: source (gained) or sink (spent).
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    float amount = 0.f;
    std::string itemType;
    std::string itemId;

    /// {"kind":"design","eventId":..,"value":..} / {"kind":"progression","status":"start",
    /// "progression":[..],"score":..} / {"kind":"resource","flow":"source","currency":..,
    /// "amount":..,"itemType":..,"itemId":..}; absent optionals are left out.
    nlohmann::json ToJson() const;
    /// The inverse of ToJson; nullopt for anything that is not such an object.
    static std::optional<AnalyticsEvent> FromJson(const nlohmann::json& j);

    bool operator==(const AnalyticsEvent&) const = default;
};

const char* AnalyticsKindName(AnalyticsEvent::Kind kind);
const char* AnalyticsStatusName(AnalyticsEvent::ProgressionStatus status);
const char* AnalyticsFlowName(AnalyticsEvent::ResourceFlow flow);

}  // namespace mg
