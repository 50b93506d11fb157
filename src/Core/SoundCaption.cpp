/*
 * Sends captions with a text, a position and a hearing range to CaptionFeed. They arise in three
 * ways: from the audio source's play event, from Update repeating them while a source loops, and
 * from direct Report calls. Played picks the text for the clip, and Send applies the setting and
 * works out the range for all three.
 */
#include "Core/SoundCaption.h"

#include <algorithm>

#include "Core/CaptionFeed.h"
#include "Core/CaptionSetting.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace {
constexpr float kFallbackRange = 10.f;
}

void SoundCaption::ClipLine::Visit(mg::FieldVisitor& v) {
    v("_clips", _clips);
    v("_text", _text);
}

void SoundCaption::Visit(mg::FieldVisitor& v) {
    v("_text", _text);
    v("_clipLines", _clipLines);
    v("_source", _source);
    v("_onPlay", _onPlay);
    v("_range", _range);
    v("_repeatSeconds", _repeatSeconds);
}

void SoundCaption::Awake() {
    // A source assigned through the fields wins over the one on this object.
    if (!_source) _source = GetComponent<mg::AudioSource>();
    if (auto* source = _source.Get(); source && _onPlay)
        _played = source->onPlay.Subscribe([this](const mg::AudioClipHandle& clip) { Played(clip); });
}

void SoundCaption::OnDestroy() {
    // Drops the subscription, whose handler captures this.
    _played = {};
}

void SoundCaption::Update() {
    auto* source = _source.Get();
    // Only a looping source that is playing gets repeated captions.
    if (!_onPlay || !source || !source->loop || !source->isPlaying()) return;
    _sinceReport += mg::Time::deltaTime();
    // The floor of 0.1 seconds keeps a zero or negative setting from sending a caption each frame.
    if (_sinceReport < std::max(_repeatSeconds, 0.1f)) return;
    Played(source->clip);
}

void SoundCaption::Played(const mg::AudioClipHandle& clip) {
    // Restarts the wait on a play event too, so a loop's next repeat counts from its latest
    // caption.
    _sinceReport = 0.f;
    const auto* source = _source.Get();
    Send(TextFor(clip), source ? source->transform().position() : transform().position());
}

const LocalizatedText& SoundCaption::TextFor(const mg::AudioClipHandle& clip) const {
    // The first matching line wins; a clip in no line gets the general text.
    for (const ClipLine& line : _clipLines)
        for (const auto& own : line._clips)
            // Clips load once per path, but a test may build its own: the path decides.
            if (own && clip && (own == clip || (!own->path().empty() && own->path() == clip->path())))
                return line._text;
    return _text;
}

void SoundCaption::Report() {
    Send(_text, transform().position());
}

void SoundCaption::ReportAt(const mg::Vector3& position) {
    Send(_text, position);
}

void SoundCaption::Send(const LocalizatedText& text, const mg::Vector3& position) {
    // The English text decides whether there is a caption, in either language: with only a Russian
    // text nothing is sent.
    if (!CaptionSetting::Enabled() || text.EngText().empty()) return;
    float range = _range;
    // A positive _range wins, then the source's maxDistance, then the fallback: with _range 0 and
    // maxDistance 25 the range is 25, and without a source it is 10.
    if (range <= 0.f)
        if (auto* source = _source.Get()) range = source->maxDistance;
    CaptionFeed::Report({text, position, range > 0.f ? range : kFallbackRange});
}
