#pragma once

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"

/// Each walk-in toggles the player's music between the default and this theme.
class GlobalMusicTrigger : public mg::Component {
    MG_COMPONENT(GlobalMusicTrigger)
public:
    void Visit(mg::FieldVisitor& v) override;
    void OnTriggerEnter(mg::Collider& other) override;

private:
    mg::AudioClipHandle _music;
};
