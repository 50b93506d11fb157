#pragma once

#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"

namespace mg {
class GameObject;
}

/// The click sound of one control: a button's click, a toggle's or a slider's change plays
/// `_clip` on the effects channel. Dragging a slider plays it on every step, as it should.
class UIClickAudio : public mg::Component {
    MG_COMPONENT(UIClickAudio)
public:
    /// Gives `target` a click sound with `clip`: a second call replaces the clip instead of
    /// adding a second sound to every click.
    static UIClickAudio* Attach(mg::GameObject& target, const mg::AudioClipHandle& clip);
    /// The same for the object a control sits on; null control, null result.
    static UIClickAudio* Attach(mg::Component* control, const mg::AudioClipHandle& clip);

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    void AddClip(const mg::AudioClipHandle& clip) { _clip = clip; }
    const mg::AudioClipHandle& Clip() const { return _clip; }

private:
    void Play();

    mg::AudioClipHandle _clip;
    std::vector<mg::Subscription> _subscriptions;
};
