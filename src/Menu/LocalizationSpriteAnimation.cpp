/*
 * Passes the current language to a sibling animator as a boolean whenever the object is enabled.
 * The value is also kept in a field, which Visit exposes as state.
 */
#include "Menu/LocalizationSpriteAnimation.h"

#include "Core/Localization.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"

void LocalizationSpriteAnimation::Visit(mg::FieldVisitor& v) {
    v.State("en", _en);
}

void LocalizationSpriteAnimation::Awake() {
    _anim.Reset(GetComponent<mg::Animator>());
    if (!_anim)
        mg::Log::Error("LocalizationSpriteAnimation on " + gameObject().name() + " has no Animator to drive");
}

void LocalizationSpriteAnimation::OnEnable() {
    _en = Localization::IsEnglish();
    if (auto* anim = _anim.Get()) anim->SetBool("En", _en);
}
