/*
 * Makes marks by copying a template, gives each copy the shared camera and canvas through
 * Pointer::Init, and lists it in _pointers. Deleting a mark removes its list entry and destroys
 * its object.
 */
#include "UI/PointersController.h"

#include <algorithm>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Canvas.h"
#include "UI/Pointer.h"
#include "UI/UIObjectCopier.h"

void PointersController::Visit(mg::FieldVisitor& v) {
    v("_camera", _camera);
    v("_canvas", _canvas);
    v("_pointerTemplate", _pointerTemplate);
}

void PointersController::Awake() {
    InitSingelton();
}

Pointer* PointersController::CreatePointer(mg::GameObject* target) {
    if (!_pointerTemplate) {
        mg::Log::Error("PointersController: no pointer template");
        return nullptr;
    }
    mg::GameObject* copy = UIObjectCopier::Copy(*_pointerTemplate, &transform());
    if (!copy) return nullptr;
    const mg::Transform& from = _pointerTemplate->transform();
    // The copy takes the template's local placement, as both are meant to sit under this object.
    copy->transform().SetLocalPosition(from.localPosition());
    copy->transform().SetLocalScale(from.localScale());
    copy->transform().SetLocalRotation(from.localRotation());
    // The copy is switched on whatever the template's state, so the template itself can stay
    // hidden.
    copy->SetActive(true);
    Pointer* pointer = copy->GetComponent<Pointer>();
    // The template need not carry a Pointer of its own.
    if (!pointer) pointer = copy->AddComponent<Pointer>();
    pointer->Init(_camera.Get(), _canvas.Get(), target);
    _pointers.emplace_back(pointer);
    return pointer;
}

void PointersController::DeletePointer(Pointer* pointer) {
    if (_pointers.empty() || !pointer) return;
    // The entry goes before the object is destroyed, so Pointers() no longer lists it.
    std::erase_if(_pointers, [pointer](const mg::Ref<Pointer>& p) { return p.Get() == pointer; });
    mg::Destroy(&pointer->gameObject());
}

void PointersController::DeleteAllPointers() {
    for (auto& p : _pointers)
        if (p) mg::Destroy(&p->gameObject());
    _pointers.clear();
}
