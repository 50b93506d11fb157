/*
 * Keeps a mark on the canvas in line with a world object. Init takes the camera, canvas and
 * target, stores the canvas size and pins the mark's anchors to one corner. Update does nothing
 * until Init has found what it needs; after that it projects the target, turns pixels into canvas
 * units and clamps the result to the stored size.
 */
#include "UI/Pointer.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UISystem.h"

namespace {
// The mark sits a little above the object's origin, over its body rather than at its feet.
constexpr float kAboveObject = 0.25f;
// Objects this close to the camera's side plane count as behind it.
constexpr float kInFront = 0.01f;
}  // namespace

void Pointer::Visit(mg::FieldVisitor& v) {
    v.State("wight", wight);
    v.State("higth", higth);
    v.State("_inited", _inited);
}

void Pointer::Init(mg::Camera* camera, mg::Canvas* canvas, mg::GameObject* target) {
    _camera.Reset(camera);
    _canvas.Reset(canvas);
    _snapGO.Reset(target);
    _snapImg.Reset(GetComponent<mg::Image>());
    _snapRect.Reset(GetComponent<mg::RectTransform>());
    _canvasRect.Reset(canvas ? canvas->GetComponent<mg::RectTransform>() : nullptr);
    mg::UISystem* ui = mg::UISystem::Current();
    if (canvas && ui) {
        mg::Rect root = canvas->RootRect(ui->screenSize());
        wight = root.width;
        higth = root.height;
    }
    // Positions are kept from the canvas's bottom-left corner.
    if (_snapRect) {
        _snapRect->anchorMin = {0.f, 0.f};
        _snapRect->anchorMax = {0.f, 0.f};
    }
    // The image and the canvas's own rect are not required here, as Update uses neither.
    _inited = _camera && _canvas && _snapGO && _snapRect;
}

void Pointer::Update() {
    if (!_inited) return;
    mg::Camera* camera = _camera.Get();
    mg::GameObject* target = _snapGO.Get();
    mg::UISystem* ui = mg::UISystem::Current();
    if (!camera || !target || !_canvas || !_snapRect || !ui) return;
    mg::Vector3 from = camera->transform().position();
    mg::Vector3 to = target->transform().position();
    mg::Vector3 dir = to - from;
    // A zero vector has no direction, and normalizing it below would divide by zero.
    if (glm::length(dir) <= 0.f) return;
    // This is the cosine of the angle to the view direction: 1 straight ahead, 0 at the side,
    // negative behind. At 0.01 or less the mark keeps its last position.
    if (glm::dot(camera->transform().forward(), glm::normalize(dir)) <= kInFront) return;
    mg::Vector2 screen = ui->screenSize();
    mg::Vector3 point = camera->WorldToScreenPoint(to + mg::Vector3(0.f, kAboveObject, 0.f), screen);
    float scale = _canvas->ScaleFactor(screen);
    if (scale <= 0.f) return;
    // With a scale of 2, pixel 500 becomes 250 units, while pixel -40 becomes -20 and is clamped
    // to 0.
    _snapRect->anchoredPosition = {std::clamp(point.x / scale, 0.f, wight),
                                   std::clamp(point.y / scale, 0.f, higth)};
}
