/*
 * Converts analytics events to JSON and back. The kind decides which fields are written and which
 * are required on reading, so fields of the other kinds are not carried over. Enums travel as the
 * lower-case names given by the name functions, and FromJson compares against the same texts, so a
 * renamed value must change in both places.
 */
#include "Platform/AnalyticsClient/AnalyticsEvent.h"

#include <charconv>
#include <cstdlib>

namespace mg {
namespace {
// A float widened as is prints as 0.10000000149011612; go through its shortest text so the
// log shows the value the game had.
double Widen(float f) {
    // For 0.1f the text is "0.1", which reads back as the double nearest 0.1 rather than the
    // widened float.
    char buffer[32];
    // One byte is held back for the terminator: to_chars writes none, and strtod needs it.
    auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, f);
    if (result.ec != std::errc()) return f;
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}
}  // namespace

const char* AnalyticsKindName(AnalyticsEvent::Kind kind) {
    switch (kind) {
        case AnalyticsEvent::Kind::Design:
            return "design";
        case AnalyticsEvent::Kind::Progression:
            return "progression";
        case AnalyticsEvent::Kind::Resource:
            return "resource";
    }
    // Reached only for a value outside the enum; the switch covers each named kind.
    return "design";
}

const char* AnalyticsStatusName(AnalyticsEvent::ProgressionStatus status) {
    switch (status) {
        case AnalyticsEvent::ProgressionStatus::Start:
            return "start";
        case AnalyticsEvent::ProgressionStatus::Complete:
            return "complete";
        case AnalyticsEvent::ProgressionStatus::Fail:
            return "fail";
    }
    return "start";
}

const char* AnalyticsFlowName(AnalyticsEvent::ResourceFlow flow) {
    return flow == AnalyticsEvent::ResourceFlow::Sink ? "sink" : "source";
}

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json j = {{"kind", AnalyticsKindName(kind)}};
    switch (kind) {
        case Kind::Design:
            j["eventId"] = eventId;
            // Tests presence, not the number, so a value of 0 is still written.
            if (value) j["value"] = Widen(*value);
            break;
        case Kind::Progression:
            j["status"] = AnalyticsStatusName(status);
            j["progression"] = progression;
            if (score) j["score"] = *score;
            break;
        case Kind::Resource:
            j["flow"] = AnalyticsFlowName(flow);
            j["currency"] = currency;
            j["amount"] = Widen(amount);
            j["itemType"] = itemType;
            j["itemId"] = itemId;
            break;
    }
    return j;
}

namespace {
// A missing key and a value of another type both give false, and then out is left untouched.
bool ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
}  // namespace

// Keys that are not looked up are ignored, so the "ts" the client adds to its log lines does not
// prevent reading them back. One bad field rejects the whole event, never returning a half-filled
// one.
std::optional<AnalyticsEvent> AnalyticsEvent::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    std::string kindText;
    if (!ReadString(j, "kind", kindText)) return std::nullopt;
    AnalyticsEvent e;
    if (kindText == "design") {
        e.kind = Kind::Design;
        if (!ReadString(j, "eventId", e.eventId)) return std::nullopt;
        // The key may be absent, but if present it must be a number; a JSON null is rejected too.
        if (auto it = j.find("value"); it != j.end()) {
            if (!it->is_number()) return std::nullopt;
            e.value = it->get<float>();
        }
        return e;
    }
    if (kindText == "progression") {
        e.kind = Kind::Progression;
        std::string statusText;
        if (!ReadString(j, "status", statusText)) return std::nullopt;
        if (statusText == "start")
            e.status = ProgressionStatus::Start;
        else if (statusText == "complete")
            e.status = ProgressionStatus::Complete;
        else if (statusText == "fail")
            e.status = ProgressionStatus::Fail;
        else
            return std::nullopt;
        auto p = j.find("progression");
        // Accepts one to three parts; an empty list or one of four gives nullopt.
        if (p == j.end() || !p->is_array() || p->empty() || p->size() > 3) return std::nullopt;
        for (auto& part : *p) {
            if (!part.is_string()) return std::nullopt;
            e.progression.push_back(part.get<std::string>());
        }
        if (auto it = j.find("score"); it != j.end()) {
            // Whole numbers only: 3 is accepted, while 3.0 is stored as a floating-point number
            // and rejected.
            if (!it->is_number_integer()) return std::nullopt;
            e.score = it->get<int>();
        }
        return e;
    }
    if (kindText == "resource") {
        e.kind = Kind::Resource;
        std::string flowText;
        if (!ReadString(j, "flow", flowText)) return std::nullopt;
        if (flowText == "source")
            e.flow = ResourceFlow::Source;
        else if (flowText == "sink")
            e.flow = ResourceFlow::Sink;
        else
            return std::nullopt;
        auto amount = j.find("amount");
        if (amount == j.end() || !amount->is_number()) return std::nullopt;
        e.amount = amount->get<float>();
        if (!ReadString(j, "currency", e.currency) || !ReadString(j, "itemType", e.itemType) ||
            !ReadString(j, "itemId", e.itemId))
            return std::nullopt;
        return e;
    }
    return std::nullopt;
}

}  // namespace mg
