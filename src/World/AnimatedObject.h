#pragma once

#include <string>
#include <vector>

#include "Core/MonoHelper.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"

/// A one-shot prop: fires its trigger, plays its clips and is gone 2.5 s later.
class AnimatedObject : public mg::Component {
    MG_COMPONENT(AnimatedObject)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    virtual void Play();

    bool played() const { return _played; }

protected:
    std::string _trigger;
    MonoHelper _monoHelper;
    std::vector<mg::AudioClipHandle> _audioClips;
    bool _playOnce = false;
    bool _played = false;
};
