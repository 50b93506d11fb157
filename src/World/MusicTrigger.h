#pragma once

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"

/// The player's music is this one while the player is inside.
class MusicTrigger : public mg::Component {
    MG_COMPONENT(MusicTrigger)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnTriggerEnter(mg::Collider& other) override;
    void OnTriggerExit(mg::Collider& other) override;

private:
    mg::AudioClipHandle _music;
};
