#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Storage/ItemInfo.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// One look in the shop: its picture, and a select button that turns into "in use" once chosen.
class ShopItem : public mg::Component {
    MG_COMPONENT(ShopItem)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The shop opened: a look not in use offers its select button.
    void Show();
    /// Puts this look to use; every other entry takes its own out of use.
    void Use();

    const ItemInfo& Info() const { return _info; }
    ItemInfo& Info() { return _info; }
    /// The used state shows the "in use" button, else the select button shows.
    bool ShowsUsed() const;

private:
    void SetUsedState(bool used);
    void OnChangeUsed(ItemId id);

    /// The look shown live; may be empty, and then the picture stays.
    mg::Ref<mg::GameObject> _model;
    mg::Ref<mg::GameObject> _modelImg;
    mg::Ref<mg::Button> _selectBtn;
    mg::Ref<mg::Button> _usedBtn;
    ItemInfo _info;
    /// The look worn when nothing else was chosen.
    ItemId _defaultUsedItem = ItemId::Main;

    mg::Subscription _selectClick;
    mg::Subscription _changeUsed;
};
