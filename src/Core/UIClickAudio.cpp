/*
 * Puts one click component on an object, subscribes it in Awake to the controls found there, and
 * turns their events into a sound through AudioController. The clip is read at the moment of
 * playing, so Attach may set it after Awake has subscribed.
 */
#include "Core/UIClickAudio.h"

#include "Core/AudioController.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Toggle.h"

UIClickAudio* UIClickAudio::Attach(mg::GameObject& target, const mg::AudioClipHandle& clip) {
    auto* audio = target.GetComponent<UIClickAudio>();
    if (!audio) audio = target.AddComponent<UIClickAudio>();
    audio->AddClip(clip);
    return audio;
}

UIClickAudio* UIClickAudio::Attach(mg::Component* control, const mg::AudioClipHandle& clip) {
    return control ? Attach(control->gameObject(), clip) : nullptr;
}

void UIClickAudio::Visit(mg::FieldVisitor& v) {
    v("_clip", _clip);
}

void UIClickAudio::Awake() {
    auto& go = gameObject();
    // Three separate tests rather than a chain, so an object with several of these controls is
    // heard for each. The search runs once: a control added after Awake stays silent.
    if (auto* button = go.GetComponent<mg::Button>())
        _subscriptions.push_back(button->onClick.Subscribe([this] { Play(); }));
    if (auto* toggle = go.GetComponent<mg::Toggle>())
        _subscriptions.push_back(toggle->onValueChanged.Subscribe([this](bool) { Play(); }));
    if (auto* slider = go.GetComponent<mg::Slider>())
        _subscriptions.push_back(slider->onValueChanged.Subscribe([this](float) { Play(); }));
}

void UIClickAudio::OnDestroy() {
    // The handlers hold a bare `this`, so the subscriptions must not outlive the component.
    _subscriptions.clear();
}

void UIClickAudio::Play() {
    if (auto* audio = AudioController::Instance()) audio->PlaySound(_clip);
}
