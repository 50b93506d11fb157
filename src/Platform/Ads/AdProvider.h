#pragma once

#include "Platform/Core/Event.h"

namespace mg {

/// A source of rewarded adverts. The game asks for one, waits for `onLoaded`, shows it and grants
/// its reward on `onWatched` only. Events may be raised from inside `Load` or `Show`.
class AdProvider {
public:
    virtual ~AdProvider() = default;

    /// Asks for an advert; `onLoaded` follows once one is ready (at once when one already is).
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Plays the loaded advert: `onWatched` when it was seen to the end, `onClosed` when cut
    /// short. Does nothing while none is loaded. Either way the advert is used up.
    virtual void Show() = 0;

    Event<> onLoaded;
    Event<> onWatched;
    Event<> onClosed;
};

}  // namespace mg
