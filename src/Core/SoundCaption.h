#pragma once

#include <vector>

#include "Core/LocalizatedText.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {
class AudioSource;
}

/// The caption of a sound source: each time the source starts a clip, its line goes to the
/// caption feed with the source's position, when captions are on. A looping clip is reported
/// again while it sounds, so its caption stays up.
class SoundCaption : public mg::Component {
    MG_COMPONENT(SoundCaption)
public:
    /// A line of its own for some of the source's clips (a blow among the footsteps).
    struct ClipLine {
        std::vector<mg::AudioClipHandle> _clips;
        LocalizatedText _text;
        void Visit(mg::FieldVisitor& v);
    };

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Reports the line at this object, as if the source had started.
    void Report();
    /// Reports the line at `position` (a door the Maulgrim opens).
    void ReportAt(const mg::Vector3& position);

private:
    void Played(const mg::AudioClipHandle& clip);
    void Send(const LocalizatedText& text, const mg::Vector3& position);
    const LocalizatedText& TextFor(const mg::AudioClipHandle& clip) const;

    LocalizatedText _text;
    std::vector<ClipLine> _clipLines;
    /// Empty takes the source on this object.
    mg::Ref<mg::AudioSource> _source;
    /// Off: only reported when the game asks (Report, ReportAt), never on the source's play.
    bool _onPlay = true;
    /// 0 takes the source's max distance. [Limits: >= 0, world units]
    float _range = 0.f;
    /// Seconds between reports of a looping clip while it sounds. [Limits: > 0]
    float _repeatSeconds = 2.f;
    mg::Subscription _played;
    float _sinceReport = 0.f;
};
