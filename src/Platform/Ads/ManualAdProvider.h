#pragma once

#include "Platform/Ads/AdProvider.h"

namespace mg {

/// An advert network driven by hand: a request stays pending and a shown advert stays on screen
/// until the caller finishes them, so tests and scripts reach every path of a slow network.
class ManualAdProvider : public AdProvider {
public:
    void Load() override;
    bool IsLoaded() const override { return _loaded; }
    void Show() override;

    /// A pending request is answered: the advert is ready. Nothing when none is pending.
    void FinishLoading();
    /// The advert on screen was seen to the end. Nothing when none is on screen.
    void FinishWatching();
    /// The advert on screen was closed early. Nothing when none is on screen.
    void CloseEarly();

    bool LoadPending() const { return _pending; }
    bool Showing() const { return _showing; }
    int LoadRequests() const { return _requests; }

private:
    bool _pending = false;
    bool _loaded = false;
    bool _showing = false;
    int _requests = 0;
};

}  // namespace mg
