/*
 * Picks a random line from the current language's list, plays it and then refuses further lines
 * until a random pause has passed. Play is a coroutine, and _inDelay is the gate shared by all
 * calls on the same set.
 */
#include "Player/AudioVoices.h"

#include "Core/Localization.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/SceneData/FieldVisitor.h"

void AudioVoices::Visit(mg::FieldVisitor& v) {
    v("_minTimeDelay", _minTimeDelay);
    v("_maxTimeDelay", _maxTimeDelay);
    v("_resetDelayWhenShot", _resetDelayWhenShot);
    v("_voicesEn", _voicesEn);
    v("_voicesRu", _voicesRu);
}

const std::vector<mg::AudioClipHandle>& AudioVoices::Voices() const {
    return Localization::IsEnglish() ? _voicesEn : _voicesRu;
}

mg::AudioClipHandle AudioVoices::GetVoice() {
    const auto& voices = Voices();
    if (voices.empty()) {
        mg::Log::Error("Voice set has no lines for the current language!");
        return nullptr;
    }
    _prevRandom = mg::Random::Range(0, static_cast<int>(voices.size()));
    return voices[static_cast<std::size_t>(_prevRandom)];
}

mg::Routine AudioVoices::Play(mg::AudioSource* source) {
    if (!source) co_return;
    // With the reset option on, a silent source cancels the remaining pause; a line still sounding
    // keeps the gate as it is.
    if (!source->isPlaying() && _resetDelayWhenShot) _inDelay = false;
    if (_inDelay) co_return;
    source->clip = GetVoice();
    source->Play();
    _inDelay = true;
    // The pause counts from the start of the line, not its end.
    co_await mg::Wait(mg::Random::Range(_minTimeDelay, _maxTimeDelay));
    _inDelay = false;
}
