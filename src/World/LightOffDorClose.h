#pragma once

#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "World/SceneEventReceiver.h"

class InvolveComponent;

/// A scare: a sound, a door slammed, a light flashed on for 2 s, when the player walks in.
class LightOffDorClose : public mg::Component, public SceneEventReceiver {
    MG_COMPONENT(LightOffDorClose)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(mg::Collider& other) override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;
    void Play();

private:
    MonoHelper _monoHelper;
    mg::AudioClipHandle _audioClip;
    mg::Ref<mg::GameObject> _light;
    mg::Ref<InvolveComponent> _door;
    bool _playOnce = false;
    bool _played = false;
};
