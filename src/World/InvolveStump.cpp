/*
 * Runs the callback, then destroys its own object, with no permission check.
 */
#include "World/InvolveStump.h"

#include "Platform/Core/Engine.h"

void InvolveStump::Involve(bool, Callback callback) {
    if (callback) callback();
    mg::Destroy(&gameObject());
}
