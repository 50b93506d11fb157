/*
 * Steps a source's volume once a frame and fetches the source anew after every wait, because it
 * can be destroyed while the routine is suspended.
 */
#include "Core/AudioFade.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Time.h"

mg::Routine AudioFade::FadeIn(mg::Ref<mg::AudioSource> source, float speed, float volume,
                              std::function<void()> callback) {
    if (auto* s = source.Get()) {
        s->volume = 0.f;
        s->Play();
    }
    // A source destroyed mid-fade ends the fade without its callback: there is nothing left to finish.
    for (auto* s = source.Get(); s && s->volume < volume; s = source.Get()) {
        // Scaled by frame time: at speed 0.5 a 0.02 s frame adds 0.01, so 0 to 1 takes about two
        // seconds at any frame rate.
        s->volume += speed * mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    if (source.Get() && callback) callback();
}

mg::Routine AudioFade::FadeOut(mg::Ref<mg::AudioSource> source, float speed, std::function<void()> callback) {
    for (auto* s = source.Get(); s && s->volume > 0.f; s = source.Get()) {
        s->volume -= speed * mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    auto* s = source.Get();
    if (!s) co_return;
    s->Stop();
    if (callback) callback();
}
