#pragma once

#include "Core/FadeImage.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

/// Makes an image or text pulse: fade out, fade in, again, until stopped.
class FadeAnimation : public mg::Component {
    MG_COMPONENT(FadeAnimation)
public:
    float Speed = 1.f;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override { Play(); }
    void OnDisable() override { Stop(); }
    void Play();
    void Stop();

private:
    mg::Routine Pulse();

    mg::Ref<FadeImage> _fadeImage;
    bool _stop = false;
};
