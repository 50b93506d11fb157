/*
 * Moves an advert from pending to loaded to showing by hand. Flags change before the matching
 * event is raised, so a handler may call Load or Show again.
 */
#include "Platform/Ads/ManualAdProvider.h"

namespace mg {

void ManualAdProvider::Load() {
    ++_requests;
    if (_loaded) {
        onLoaded.Invoke();
        return;
    }
    // Requests share one flag: three Loads before FinishLoading count as 3 but raise onLoaded
    // once.
    _pending = true;
}

void ManualAdProvider::Show() {
    if (!_loaded || _showing) return;
    _loaded = false;
    _showing = true;
}

void ManualAdProvider::FinishLoading() {
    if (!_pending) return;
    _pending = false;
    _loaded = true;
    onLoaded.Invoke();
}

void ManualAdProvider::FinishWatching() {
    if (!_showing) return;
    _showing = false;
    onWatched.Invoke();
}

void ManualAdProvider::CloseEarly() {
    if (!_showing) return;
    _showing = false;
    onClosed.Invoke();
}

}  // namespace mg
