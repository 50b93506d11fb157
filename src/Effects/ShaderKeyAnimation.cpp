/*
 * Each frame adds to a timer, steps a pair of key indices when the timer passes `time`, and hands
 * the blend of the two keys to the subclass through Apply. While `disable` is set the timer and
 * indices stand still, so Enable resumes from the same point.
 */
#include "Effects/ShaderKeyAnimation.h"

#include <algorithm>

#include "Effects/ShaderRenderers.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"

void ShaderKeyAnimation::Visit(mg::FieldVisitor& v) {
    v("propertyName", propertyName);
    v("floatValues", floatValues);
    v("time", time);
    v("currentIndex", currentIndex);
    v("disable", disable);
    v.State("nextIndex", nextIndex);
    v.State("timer", timer);
}

void ShaderKeyAnimation::Start() {
    if (floatValues.size() < 2) mg::Log::Error("Need to setup floatValues array in inspector");
    int count = int(floatValues.size());
    // With three keys and currentIndex 2, the next is 0. An empty list is kept away from the
    // modulo by zero.
    nextIndex = count > 0 ? (currentIndex + 1) % count : 0;
    renderers = ShaderRenderers::Collect(gameObject());
}

float ShaderKeyAnimation::CurrentValue() const {
    int count = int(floatValues.size());
    if (count == 0) return 0.f;
    // A `time` of 0 or less avoids the division and gives the next key outright.
    float t = time > 0.f ? std::clamp(timer / time, 0.f, 1.f) : 1.f;
    float from = floatValues[std::size_t(currentIndex % count)];
    float to = floatValues[std::size_t(nextIndex % count)];
    // Keys 0 and 0.85 with `time` 0.8 and timer 0.2 give t = 0.25 and a value of 0.2125.
    return from + (to - from) * t;
}

void ShaderKeyAnimation::Update() {
    if (disable || floatValues.empty()) return;
    int count = int(floatValues.size());
    timer += mg::Time::deltaTime();
    if (timer > time) {
        currentIndex = (currentIndex + 1) % count;
        // Time past the key is dropped, not carried over, and one frame advances by one key at
        // most.
        timer = 0.f;
        nextIndex = (currentIndex + 1) % count;
    }
    Apply(CurrentValue());
}
