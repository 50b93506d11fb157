/*
 * Holds one clock state shared by the whole program and read through static getters. BeginFrame
 * advances it once per frame from the raw delta, and the fixed-step calls switch which delta is
 * reported.
 */
#include "Platform/Core/Time.h"

namespace mg {

Time::State& Time::S() {
    static State state;
    return state;
}

float Time::deltaTime() {
    // Code run in a fixed step gets the fixed delta without having to ask which phase it is in.
    return S().inFixed ? S().fixedDelta : S().delta;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDelta;
}
float Time::fixedDeltaTime() {
    return S().fixedDelta;
}
double Time::time() {
    return S().time;
}
double Time::unscaledTime() {
    return S().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return S().unscaledTime;
}
float Time::timeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    S().scale = scale < 0.f ? 0.f : scale;
}
std::uint64_t Time::frameCount() {
    return S().frame;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}

void Time::Reset() {
    S() = State{};
}

void Time::BeginFrame(float unscaledDelta) {
    auto& s = S();
    s.unscaledDelta = unscaledDelta;
    // With scale 0.5, a raw delta of 0.02 adds 0.01 to time and 0.02 to unscaledTime.
    s.delta = unscaledDelta * s.scale;
    s.time += s.delta;
    s.unscaledTime += unscaledDelta;
    ++s.frame;
}

void Time::SetFixedStepping(bool stepping) {
    S().inFixed = stepping;
}
void Time::AdvanceFixed() {
    S().fixedTime += S().fixedDelta;
}

}  // namespace mg
