/*
 * Keeps the lock state that usable objects share: the required item, the permission flag, and the
 * hint, button sprite and refusal voice. Awake runs Init without an item, which leaves the object
 * usable. A later Init with an item withdraws the permission until GetInvolvePermission is offered
 * a match. Subclasses test the flag in their own Involve.
 */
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
    VisitRequiredItem(v);
}

// Run-time state for tools, written out as the item record (an empty one when none). A
// tool that sets it hands the object an item of its own that matches by identifier.
void InvolveComponent::VisitRequiredItem(mg::FieldVisitor& v) {
    Item shown = _requiredItem ? *_requiredItem : Item();
    std::size_t before = v.visited().size();
    v.State("_requiredItem", shown);
    // The held item is replaced only if loading added to visited() without a failure; otherwise
    // the shared pick-up item stays. An empty record clears the requirement. The permission is a
    // separate field and does not follow from this.
    if (v.loading() && v.visited().size() != before && !v.failed())
        _requiredItem = shown.IsEmpty() ? nullptr : std::make_shared<const Item>(std::move(shown));
}

void InvolveComponent::Awake() {
    Init();
}

void InvolveComponent::Init(std::shared_ptr<const Item> requiredItem,
                            SpriteAnimationController* necessarySpriteAnimation,
                            const std::string& involveButtonSprite, const LocalizatedAudio& involveAudio) {
    monoHelper.Init(gameObject());
    // Each call draws a new identifier, so one read before a later Init no longer names this
    // object.
    _identificator = IdFactory::RandomString();
    if (requiredItem) {
        _requiredItem = std::move(requiredItem);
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
    // With nothing required, every offer is refused even if the object is usable: the result says
    // whether this item matched, not whether the object can be used.
    if (!_requiredItem || !item.SameAs(*_requiredItem)) return false;
    // Drops the special button sprite, so the generic action button is shown from now on.
    ResetIcon();
    _haveInvolvePermission = true;
    return true;
}

// The identifier is left out, so this object keeps its own. The required item is shared with the
// source, not duplicated.
void InvolveComponent::CopyLockState(const InvolveComponent& from) {
    _necessarySpriteAnimation = from._necessarySpriteAnimation;
    _involveButtonSprite = from._involveButtonSprite;
    _involveAudio = from._involveAudio;
    _requiredItem = from._requiredItem;
    _haveInvolvePermission = from._haveInvolvePermission;
}
