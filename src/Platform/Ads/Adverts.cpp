/*
 * Owns the current advert provider in a function-local static, created as the instant one on first
 * use, so Current() has a provider to return.
 */
#include "Platform/Ads/Adverts.h"

#include "Platform/Ads/InstantAdProvider.h"
#include "Platform/Core/Engine.h"

namespace mg {
namespace {
std::unique_ptr<AdProvider>& Slot() {
    static std::unique_ptr<AdProvider> provider = std::make_unique<InstantAdProvider>();
    return provider;
}

// A test's provider must not reach the next run.
const bool kResetWithEngine = [] {
    Engine::RegisterStaticReset([] { Adverts::SetCurrent(nullptr); });
    return true;
}();
}  // namespace

AdProvider& Adverts::Current() {
    return *Slot();
}

void Adverts::SetCurrent(std::unique_ptr<AdProvider> provider) {
    // The previous provider is destroyed here, so references from Current() must not outlive a
    // swap.
    Slot() = provider ? std::move(provider) : std::make_unique<InstantAdProvider>();
}

}  // namespace mg
