/*
 * Raises its events before Load and Show return, and never onClosed.
 */
#include "Platform/Ads/InstantAdProvider.h"

namespace mg {

void InstantAdProvider::Load() {
    onLoaded.Invoke();
}

void InstantAdProvider::Show() {
    onWatched.Invoke();
}

}  // namespace mg
