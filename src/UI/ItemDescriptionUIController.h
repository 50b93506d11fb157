#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Text;
}  // namespace mg

class Item;

/// The window with an item's model and description; the game waits while it is open.
class ItemDescriptionUIController : public mg::Component {
    MG_COMPONENT(ItemDescriptionUIController)
public:
    mg::Event<> OnCancelBtnClick;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Shown(const Item& item);
    void Cancel();

    mg::GameObject* Model() const { return _instantiated.Get(); }
    mg::Button* CancelButton() const { return _cancelBtn.Get(); }

private:
    mg::Ref<mg::GameObject> _modelPlace;
    mg::Ref<mg::Text> _descriptionTxt;
    mg::Ref<mg::Button> _cancelBtn;
    mg::Ref<mg::GameObject> _instantiated;
    mg::Subscription _cancelClick;
};
