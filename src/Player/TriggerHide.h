#pragma once

#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class InvolveDoor;

namespace mg {
class GameObject;
}

/// A scare near a hiding place: the player turns to face something, a door slams open with a
/// sound and a ghost scene follows.
class TriggerHide : public mg::Component {
    MG_COMPONENT(TriggerHide)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(mg::Collider& other) override;

    void Play();
    bool Played() const { return _played; }

private:
    mg::Routine SlamDoor();

    MonoHelper _monoHelper;
    mg::AudioClipHandle _audioClip;
    mg::Ref<InvolveDoor> _door;
    /// The object carrying the ghost scene that follows the slam.
    mg::Ref<mg::GameObject> _ghostScene;
    mg::Ref<mg::GameObject> _target;
    bool _playOnce = false;
    bool _played = false;
};
