/*
 * Holds the enabled players and moves their clocks on once a frame by unscaled time, ignoring the
 * step it is passed.
 */
#include "Platform/Video/VideoSystem.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/RefList.h"
#include "Platform/Core/Time.h"
#include "Platform/Video/VideoPlayer.h"

namespace mg {

VideoSystem* VideoSystem::Current() {
    return Engine::Current() ? Engine::Current()->GetSystem<VideoSystem>() : nullptr;
}

void VideoSystem::Add(VideoPlayer& player) {
    AddUniqueRef(_players, player);
}

void VideoSystem::Remove(VideoPlayer& player) {
    RemoveRef(_players, player);
}

void VideoSystem::Animate(float) {
    double dt = Time::unscaledDeltaTime();
    // Advance calls listeners, which may enable or disable players and so change _players. Walking
    // a copy keeps the loop valid.
    auto players = _players;
    for (auto& p : players)
        if (auto* v = p.Get()) v->Advance(dt);
    // Players destroyed without being removed are dropped here.
    std::erase_if(_players, [](auto& p) { return !p.Get(); });
}

}  // namespace mg
