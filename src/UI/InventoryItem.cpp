/*
 * Turns one pick-up's item into a tappable icon: Init shares ownership of the item, finds the
 * button and image on the given object, adds a badge for a full code note and subscribes to the
 * button. A tap then runs Click, which puts the badge away and passes the held item on through
 * OnClick. A badge template has to be in place before Init, the one point where it is copied.
 */
#include "UI/InventoryItem.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "UI/UIObjectCopier.h"

namespace {
// The badge sits on the icon's top-right corner.
const mg::Vector3 kBadgeOffset{40.f, 40.f, 0.f};
}  // namespace

void InventoryItem::Visit(mg::FieldVisitor& v) {
    v("_btn", _btn);
    v("_img", _img);
    v("_notification", _notification);
}

const Item& InventoryItem::GetItem() const {
    // Stands in while _item is null, so callers get a valid reference and need no null test.
    static const Item kNone;
    return _item ? *_item : kNone;
}

void InventoryItem::Init(std::shared_ptr<const Item> item, mg::Transform& self) {
    _item = std::move(item);
    mg::GameObject& owner = self.gameObject();
    _btn.Reset(owner.GetComponent<mg::Button>());
    _img.Reset(owner.GetComponent<mg::Image>());
    if (GetItem().GetItemType() == ItemType::FullKeyNote && _notification) {
        if (mg::GameObject* badge = UIObjectCopier::Copy(*_notification, &self)) {
            badge->transform().SetLocalScale(mg::Vector3(1.f));
            badge->transform().SetLocalPosition(kBadgeOffset);
            badge->transform().SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
            if (auto* rect = badge->GetComponent<mg::RectTransform>())
                rect->anchoredPosition = {kBadgeOffset.x, kBadgeOffset.y};
            badge->SetActive(true);
            _notificationSceneObject.Reset(badge);
        }
    }
    if (_img) _img->sprite = GetItem().Icon();
    if (_btn) _click = _btn->onClick.Subscribe([this] { Click(); });
}

void InventoryItem::Click() {
    if (_notificationSceneObject) _notificationSceneObject->SetActive(false);
    // Held, not copied: the description reads the item as it is now.
    if (_item) OnClick.Invoke(*_item);
}
