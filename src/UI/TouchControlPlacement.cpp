/*
 * Remembers the layout of a control and its children at construction, then rewrites those
 * rectangles on request. Place works from the remembered values, not the current ones, so repeated
 * calls do not add up. Restore writes the same values back. Rectangles are held through refs, and
 * one that is gone is skipped.
 */
#include "UI/TouchControlPlacement.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/UISystem.h"

namespace {

// Screen pixels divided by the canvas scale: a 300 pixel width at scale 1.5 is 200 units. Without
// a UI system the result is an empty rectangle.
mg::Rect InUnits(const mg::GameObject& object) {
    mg::UISystem* ui = mg::UISystem::Current();
    if (!ui) return {};
    mg::Rect r = ui->ScreenRect(object);
    float s = ui->CanvasScaleFor(object);
    return {r.x / s, r.y / s, r.width / s, r.height / s};
}

}  // namespace

TouchControlPlacement::TouchControlPlacement(mg::GameObject& control)
    : _object(&control), _name(control.name()) {
    for (auto* rt : control.GetComponentsInChildren<mg::RectTransform>(true))
        _parts.push_back(
            {rt, {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta}});
    auto* own = control.GetComponent<mg::RectTransform>();
    // Place divides by the first part's authored height and treats index 0 as the control itself,
    // so both must hold before it may run.
    _movable = own && !_parts.empty() && _parts.front().rect.Get() == own &&
               own->anchorMin == own->anchorMax && own->sizeDelta.y > 0.f;
    if (!_movable)
        mg::Log::Error("Touch control '" + _name + "' needs one anchor point and a height to be moved");
}

mg::Rect TouchControlPlacement::CurrentRect() const {
    mg::GameObject* o = _object.Get();
    return o ? InUnits(*o) : mg::Rect{};
}

void TouchControlPlacement::Place(const mg::Vector2& centre, float size) {
    mg::GameObject* o = _object.Get();
    if (!_movable || !o || size <= 0.f) return;
    mg::Transform* parent = o->transform().parent();
    mg::Rect p = parent ? InUnits(parent->gameObject()) : mg::Rect{};
    // Children keep their places on the picture: their offsets and sizes grow with it.
    float k = size / _parts.front().authored.sizeDelta.y;
    for (std::size_t i = 0; i < _parts.size(); ++i) {
        mg::RectTransform* rt = _parts[i].rect.Get();
        if (!rt) continue;
        const Authored& a = _parts[i].authored;
        rt->sizeDelta = a.sizeDelta * k;
        if (i == 0) {
            // With anchors at the parent's bottom-left corner and a central pivot, the position is
            // the centre minus the parent's origin: 500 in a parent starting at 100 is 400.
            rt->anchorMin = rt->anchorMax = {0.f, 0.f};
            rt->pivot = {0.5f, 0.5f};
            rt->anchoredPosition = centre - mg::Vector2{p.x, p.y};
        } else {
            rt->anchoredPosition = a.anchoredPosition * k;
        }
    }
}

void TouchControlPlacement::Restore() {
    for (const Part& part : _parts) {
        mg::RectTransform* rt = part.rect.Get();
        if (!rt) continue;
        rt->anchorMin = part.authored.anchorMin;
        rt->anchorMax = part.authored.anchorMax;
        rt->pivot = part.authored.pivot;
        rt->anchoredPosition = part.authored.anchoredPosition;
        rt->sizeDelta = part.authored.sizeDelta;
    }
}
