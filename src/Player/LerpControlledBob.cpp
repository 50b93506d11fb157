/*
 * Ramps _offset from 0 to BobAmount and back, one step per frame.
 */
#include "Player/LerpControlledBob.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"

void LerpControlledBob::Visit(mg::FieldVisitor& v) {
    v("BobDuration", BobDuration);
    v("BobAmount", BobAmount);
}

// With the defaults, t = 0.075 gives 0.08 * 0.5 = 0.04 in either half. A BobDuration of 0 skips
// both loops, so nothing is divided by it.
mg::Routine LerpControlledBob::DoBobCycle() {
    float t = 0.f;
    while (t < BobDuration) {
        _offset = BobAmount * std::min(t / BobDuration, 1.f);
        t += mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    t = 0.f;
    while (t < BobDuration) {
        _offset = BobAmount * (1.f - std::min(t / BobDuration, 1.f));
        t += mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    _offset = 0.f;
}
