#include "Platform/AnalyticsClient/AnalyticsClient.h"

#include "Platform/Core/Log.h"

namespace mg {
namespace {
bool g_initialized = false;
}

void AnalyticsClient::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    Log::Info("Analytics client initialised");
}

bool AnalyticsClient::initialized() { return g_initialized; }
void AnalyticsClient::ResetForTests() { g_initialized = false; }

}  // namespace mg
