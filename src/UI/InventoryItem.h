#pragma once

#include <memory>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "UI/Item.h"

namespace mg {
class Button;
class Image;
class Transform;
}  // namespace mg

/// One icon of the inventory strip.
class InventoryItem : public mg::Component {
    MG_COMPONENT(InventoryItem)
public:
    mg::Event<const Item&> OnClick;

    void Visit(mg::FieldVisitor& v) override;
    /// Takes the icon's button and image from `self`; a full code note gets an attention badge.
    /// The icon holds the pick-up's item itself, so fillers added later show when tapped.
    void Init(std::shared_ptr<const Item> item, mg::Transform& self);
    /// Hides the badge for good and raises OnClick.
    void Click();

    /// The badge template when the icon brings none of its own.
    void SetNotificationTemplate(mg::GameObject* notification) {
        if (!_notification) _notification.Reset(notification);
    }
    /// An empty item before Init.
    const Item& GetItem() const;
    const std::shared_ptr<const Item>& SharedItem() const { return _item; }
    mg::GameObject* Badge() const { return _notificationSceneObject.Get(); }

private:
    mg::Ref<mg::Button> _btn;
    mg::Ref<mg::Image> _img;
    std::shared_ptr<const Item> _item;
    mg::Ref<mg::GameObject> _notification;
    mg::Ref<mg::GameObject> _notificationSceneObject;
    mg::Subscription _click;
};
