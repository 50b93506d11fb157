#pragma once

#include "Platform/Ads/AdProvider.h"

namespace mg {

/// Where no advert network exists (the desktop): always loaded, and showing one counts as
/// watched at once, so an advert button simply grants its reward.
class InstantAdProvider : public AdProvider {
public:
    void Load() override;
    bool IsLoaded() const override { return true; }
    void Show() override;
};

}  // namespace mg
