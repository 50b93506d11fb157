/*
 * Declares a sound component with two ways in, a physics trigger and a named scene call, both
 * ending in Play.
 */
#pragma once

#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "World/SceneEventReceiver.h"

/// Plays a sound when the player walks in.
class AudioTrigger : public mg::Component, public SceneEventReceiver {
    MG_COMPONENT(AudioTrigger)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(mg::Collider& other) override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;
    void Play();

private:
    MonoHelper _monoHelper;
    mg::AudioClipHandle _audioClip;
    bool _playOnce = false;
    // Set by every Play that goes through, but it blocks repeats only with _playOnce on.
    bool _played = false;
};
