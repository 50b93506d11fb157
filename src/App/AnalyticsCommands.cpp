/*
 * Joins the analytics client to the script driver in two ways: a subscriber emits each event as a
 * line when it is sent, and a command returns the recorded list on request.
 */
#include "App/AnalyticsCommands.h"

#include <memory>

#include "App/ScriptDriver.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"

void InstallAnalyticsOutput(ScriptDriver& driver) {
    auto subscription = std::make_shared<mg::Subscription>(
        mg::AnalyticsClient::OnEventSent().Subscribe([&driver](const mg::AnalyticsEvent& event) {
            nlohmann::json line = event.ToJson();
            line["type"] = "analytics";
            driver.Emit(std::move(line));
        }));
    driver.AddCommand("analytics", [&driver, subscription](const nlohmann::json& command) {
        nlohmann::json events = nlohmann::json::array();
        for (auto& e : mg::AnalyticsClient::SentEvents())
            events.push_back(e.ToJson());
        // Cleared only after the copy above, so the reply still holds the events being dropped.
        if (command.value("clear", false)) mg::AnalyticsClient::ClearSentEvents();
        driver.Result("analytics", {{"count", events.size()}, {"events", events}});
    });
}
