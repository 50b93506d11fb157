#pragma once

#include <string>

#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"

/// The demon that shows itself to a player who died of fear, right in front of their eyes.
class DemonController : public mg::Component {
    MG_COMPONENT(DemonController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The demon stands 2.6 m ahead of the player facing them, for 2 seconds; voice, then hit.
    void CreateDemon();

private:
    mg::AudioClipHandle _hit;
    mg::AudioClipHandle _voice;
    /// A template under content/templates, by name.
    std::string _demonTemplate;
    MonoHelper _help;
};
