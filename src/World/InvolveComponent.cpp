#include "World/InvolveComponent.h"

#include "Effects/SpriteAnimationController.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "World/IdFactory.h"

void InvolveComponent::Visit(mg::FieldVisitor& v) {
    v("_involveAudio", _involveAudio);
    v("_necessarySpriteAnimation", _necessarySpriteAnimation);
    v("_involveButtonSprite", _involveButtonSprite);
    v.State("_identificator", _identificator);
    v.State("_haveInvolvePermission", _haveInvolvePermission);
    v.State("_requiredItem", _requiredItem);
}

void InvolveComponent::Awake() {
    Init();
}

void InvolveComponent::Init(const std::optional<Item>& requiredItem,
                            SpriteAnimationController* necessarySpriteAnimation,
                            const std::string& involveButtonSprite, const LocalizatedAudio& involveAudio) {
    monoHelper.Init(gameObject());
    _identificator = IdFactory::RandomString();
    if (requiredItem) {
        _requiredItem = *requiredItem;
        _haveInvolvePermission = false;
    } else {
        _haveInvolvePermission = true;
    }
    if (necessarySpriteAnimation) _necessarySpriteAnimation.Reset(necessarySpriteAnimation);
    if (!involveButtonSprite.empty()) _involveButtonSprite = involveButtonSprite;
    if (!involveAudio.empty()) _involveAudio = involveAudio;
}

void InvolveComponent::Involve(bool, Callback) {}

bool InvolveComponent::GetInvolvePermission(const Item& item) {
    if (!item.SameAs(_requiredItem)) return false;
    ResetIcon();
    _haveInvolvePermission = true;
    return true;
}

void InvolveComponent::CopyLockState(const InvolveComponent& from) {
    _necessarySpriteAnimation = from._necessarySpriteAnimation;
    _involveButtonSprite = from._involveButtonSprite;
    _involveAudio = from._involveAudio;
    _requiredItem = from._requiredItem;
    _haveInvolvePermission = from._haveInvolvePermission;
}
