#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/LocalizatedAudio.h"
#include "Core/MonoHelper.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "UI/Item.h"

class SpriteAnimationController;

/// Base of everything the player can use with the interaction button. Holds the required
/// item and the permission; each subclass decides what using it does.
class InvolveComponent : public mg::Component {
    MG_COMPONENT(InvolveComponent)
public:
    using Callback = std::function<void()>;

    void Visit(mg::FieldVisitor& v) override;
    /// Every interactive object is usable as soon as it exists.
    void Awake() override;

    /// A given required item (a pick-up's own, held rather than copied) locks the object
    /// until an item with its identifier is offered; with none it is usable. Hint, button
    /// sprite and refusal voice are kept when not given.
    virtual void Init(std::shared_ptr<const Item> requiredItem = nullptr,
                      SpriteAnimationController* necessarySpriteAnimation = nullptr,
                      const std::string& involveButtonSprite = {}, const LocalizatedAudio& involveAudio = {});
    /// Use the object. The base does nothing.
    virtual void Involve(bool makeNoize, Callback callback);
    /// Offer a found item: true (and usable from now on) when it is the required one.
    virtual bool GetInvolvePermission(const Item& item);

    const LocalizatedAudio& InvolveAudio() const { return _involveAudio; }
    SpriteAnimationController* NecessarySpriteAnimation() const { return _necessarySpriteAnimation.Get(); }
    /// Sprite path; empty for the generic action button.
    const std::string& InvolveButtonSprite() const { return _involveButtonSprite; }
    const std::string& Identificator() const { return _identificator; }
    bool HaveInvolvePermission() const { return _haveInvolvePermission; }
    /// Null when nothing was ever required.
    const std::shared_ptr<const Item>& RequiredItem() const { return _requiredItem; }

    void OnInvoledEvent() { OnInvolved.Invoke(); }
    void ResetIcon() { _involveButtonSprite.clear(); }

    MonoHelper monoHelper;
    mg::Event<> OnInvolved;

protected:
    void SetPermission(bool permission) { _haveInvolvePermission = permission; }
    void CopyLockState(const InvolveComponent& from);
    void VisitRequiredItem(mg::FieldVisitor& v);

    LocalizatedAudio _involveAudio;
    mg::Ref<SpriteAnimationController> _necessarySpriteAnimation;
    std::string _involveButtonSprite;
    std::string _identificator;
    bool _haveInvolvePermission = false;
    std::shared_ptr<const Item> _requiredItem;
};
