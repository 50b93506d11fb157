#pragma once

#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/PointerEvent.h"

namespace mg {
class Animator;
class AudioSource;
class Image;
}  // namespace mg
class SpriteAnimationController;

/// A cockroach that now and then scuttles over the screen; a tap squashes it.
class Tarakan : public mg::Component, public mg::PointerHandler {
    MG_COMPONENT(Tarakan)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnPointerDown(const mg::PointerEvent& event) override;

    bool IsLive() const { return _isLive; }

private:
    mg::Routine RunLater();
    void Run();
    /// Plays the animation of that name on the legs; the frames are sprites, not poses.
    void PlayFrames(const char* name);
    void SetTappable(bool tappable);

    mg::Ref<mg::Animator> _movement;
    mg::Ref<SpriteAnimationController> _tarakan;
    bool _isLive = false;
    mg::Ref<mg::AudioSource> _source;
    std::vector<mg::AudioClipHandle> _smashs;
    mg::Ref<mg::Image> _image;
};
