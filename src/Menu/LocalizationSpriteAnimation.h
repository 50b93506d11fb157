#pragma once

#include "Platform/Animation/Animator.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

/// Tells the animation controller on its object which language's frames to play: its
/// boolean "En" follows the language each time the object is enabled.
class LocalizationSpriteAnimation : public mg::Component {
    MG_COMPONENT(LocalizationSpriteAnimation)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;

    bool en() const { return _en; }

private:
    mg::Ref<mg::Animator> _anim;
    bool _en = false;
};
