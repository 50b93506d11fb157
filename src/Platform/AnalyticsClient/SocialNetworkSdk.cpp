/*
 * Keeps one process-wide flag so that Initialize acts and logs only on its first call, until
 * ResetForTests clears it.
 */
#include "Platform/AnalyticsClient/SocialNetworkSdk.h"

#include "Platform/Core/Log.h"

namespace mg {
namespace {
bool g_initialized = false;
}

void SocialNetworkSdk::Initialize() {
    if (g_initialized) return;
    g_initialized = true;
    Log::Info("Social network SDK initialised");
}

bool SocialNetworkSdk::initialized() {
    return g_initialized;
}
void SocialNetworkSdk::ResetForTests() {
    g_initialized = false;
}

}  // namespace mg
