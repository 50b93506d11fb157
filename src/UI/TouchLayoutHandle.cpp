/*
 * Forwards pointer events to the editor found among the parents, naming on pointer down which part
 * was touched and which control it belongs to. Drag and release pass the event alone, since the
 * editor recognises the finger by its pointer id. Without an editor, events do nothing.
 */
#include "UI/TouchLayoutHandle.h"

#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "UI/TouchLayoutEditorUIController.h"

void TouchLayoutHandle::Visit(mg::FieldVisitor& v) {
    v("_part", _part);
}

// Any text other than the two tested here counts as Move.
TouchLayoutHandle::Part TouchLayoutHandle::part() const {
    if (_part == "Resize") return Part::Resize;
    if (_part == "Backdrop") return Part::Backdrop;
    return Part::Move;
}

TouchLayoutEditorUIController* TouchLayoutHandle::Editor() const {
    return gameObject().GetComponentInParent<TouchLayoutEditorUIController>();
}

void TouchLayoutHandle::OnPointerDown(const mg::PointerEvent& e) {
    TouchLayoutEditorUIController* editor = Editor();
    if (!editor) return;
    mg::GameObject* control = &gameObject();
    // The corner is a child of its control, so the parent is the object the editor must look up.
    if (part() == Part::Resize) {
        mg::Transform* parent = gameObject().transform().parent();
        control = parent ? &parent->gameObject() : nullptr;
    } else if (part() == Part::Backdrop) {
        control = nullptr;
    }
    editor->Grab(e, part(), control);
}

void TouchLayoutHandle::OnDrag(const mg::PointerEvent& e) {
    if (TouchLayoutEditorUIController* editor = Editor()) editor->Drag(e);
}

void TouchLayoutHandle::OnPointerUp(const mg::PointerEvent& e) {
    if (TouchLayoutEditorUIController* editor = Editor()) editor->Release(e);
}
