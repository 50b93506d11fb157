/*
 * Shows an item's text and a copy of its model while the time scale is zero. Shown turns on the
 * cancel button, stops time and fills the window; Cancel sets the time scale back to one, raises
 * OnCancelBtnClick so a listener can close the window, and destroys the copy. _instantiated links
 * the two calls, holding the copy that Shown makes.
 */
#include "UI/ItemDescriptionUIController.h"

#include "Effects/ShaderAnimationValue.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "UI/Item.h"
#include "UI/UIObjectCopier.h"

void ItemDescriptionUIController::Visit(mg::FieldVisitor& v) {
    v("_modelPlace", _modelPlace);
    v("_descriptionTxt", _descriptionTxt);
    v("_cancelBtn", _cancelBtn);
}

void ItemDescriptionUIController::Awake() {
    if (_cancelBtn) {
        _cancelClick = _cancelBtn->onClick.Subscribe([this] { Cancel(); });
        _cancelBtn->gameObject().SetActive(false);
    }
}

void ItemDescriptionUIController::Shown(const Item& item) {
    if (_cancelBtn) _cancelBtn->gameObject().SetActive(true);
    mg::Time::SetTimeScale(0.f);
    if (_descriptionTxt) _descriptionTxt->text = item.Description();
    mg::GameObject* model = item.ItemObject() ? item.ItemObject() : item.GO();
    // The button and text are already set by now, so an item without a model can still be read and
    // closed.
    if (!model) return;
    mg::GameObject* copy = UIObjectCopier::Copy(*model, _modelPlace ? &_modelPlace->transform() : nullptr);
    if (!copy) return;
    copy->transform().SetLocalPosition(mg::Vector3(0.f));
    copy->transform().SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
    copy->SetActive(true);
    // The model stands still in the window; its glow animation belongs to the world.
    if (auto* glow = copy->GetComponent<ShaderAnimationValue>()) glow->SetEnabled(false);
    _instantiated.Reset(copy);
}

void ItemDescriptionUIController::Cancel() {
    mg::Time::SetTimeScale(1.f);
    OnCancelBtnClick.Invoke();
    if (_instantiated) mg::Destroy(_instantiated.Get());
    // Cleared so that a later Cancel finds no stale object when the next item brought no model.
    _instantiated.Reset();
    if (_cancelBtn) _cancelBtn->gameObject().SetActive(false);
}
