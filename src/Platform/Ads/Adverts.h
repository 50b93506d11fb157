#pragma once

#include <memory>

#include "Platform/Ads/AdProvider.h"

namespace mg {

/// The advert provider in use. A new engine starts with the instant one; a host with a real
/// network, or a test, puts its own in place.
class Adverts {
public:
    static AdProvider& Current();
    /// Null puts the instant provider back.
    static void SetCurrent(std::unique_ptr<AdProvider> provider);
};

}  // namespace mg
