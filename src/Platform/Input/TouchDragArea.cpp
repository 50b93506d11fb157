#include "Platform/Input/TouchDragArea.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/UISystem.h"

namespace mg {
namespace {

constexpr float kReferenceFrameTime = 1.f / 60.f;

}  // namespace

void TouchDragArea::Visit(FieldVisitor& v) {
    Selectable::Visit(v);
    v("_horizontalAxis", _horizontalAxis);
    v("_verticalAxis", _verticalAxis);
    v("_sensitivity", _sensitivity);
}

void TouchDragArea::OnPointerDown(const PointerEvent& e) {
    if (held()) return;  // one finger looks; a second one resting here does nothing
    Selectable::OnPointerDown(e);
    _finger = e.pointerId;
}

void TouchDragArea::OnDrag(const PointerEvent& e) {
    if (e.pointerId != _finger) return;
    InputSystem* input = InputSystem::Current();
    if (!input) return;
    UISystem* ui = UISystem::Current();
    float scale = ui ? ui->CanvasScaleFor(gameObject()) : 1.f;
    // The look turns by axis x frame time, so a long frame's bigger step is scaled back here.
    float dt = Time::unscaledDeltaTime();
    float perFrame = dt > 0.f ? kReferenceFrameTime / dt : 1.f;
    Vector2 d = e.delta / (scale > 0.f ? scale : 1.f) * (_sensitivity * perFrame);
    input->AddAxisDelta(_horizontalAxis, d.x);
    input->AddAxisDelta(_verticalAxis, d.y);
    onDragged.Invoke();
}

void TouchDragArea::OnPointerUp(const PointerEvent& e) {
    if (e.pointerId != _finger) return;
    Selectable::OnPointerUp(e);
    _finger = -1;
}

void TouchDragArea::OnDisable() {
    Selectable::OnDisable();
    _finger = -1;
}

}  // namespace mg
