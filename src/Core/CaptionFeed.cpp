#include "Core/CaptionFeed.h"

#include <utility>

#include "Platform/Core/Engine.h"

namespace {
std::vector<HeardSound>& Pending() {
    static std::vector<HeardSound> pending;
    static const bool resets = [] {
        mg::Engine::RegisterStaticReset([] { CaptionFeed::Clear(); });
        return true;
    }();
    (void)resets;
    return pending;
}
// A feed nobody reads (no play screen) must not grow for the whole run.
constexpr std::size_t kMaxPending = 32;
}  // namespace

void CaptionFeed::Report(HeardSound sound) {
    auto& pending = Pending();
    if (pending.size() >= kMaxPending) pending.erase(pending.begin());
    pending.push_back(std::move(sound));
}

std::vector<HeardSound> CaptionFeed::Take() {
    return std::exchange(Pending(), {});
}

void CaptionFeed::Clear() {
    Pending().clear();
}
