#include "UI/HintBesideControl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/UISystem.h"
#include "UI/TouchLayout.h"

namespace {

mg::Rect Scaled(const mg::Rect& r, float k) {
    return {r.x * k, r.y * k, r.width * k, r.height * k};
}

float Right(const mg::Rect& r) {
    return r.x + r.width;
}

float Top(const mg::Rect& r) {
    return r.y + r.height;
}

}  // namespace

void HintBesideControl::Visit(mg::FieldVisitor& v) {
    v("_control", _control);
    v("_side", _side);
    v("_gap", _gap);
    v("_shift", _shift);
}

void HintBesideControl::OnEnable() {
    // Placed before its first drawing, not a frame late where it was authored.
    Place();
}

void HintBesideControl::LateUpdate() {
    // The layout editor or a new window shape may move the control while the hint shows.
    Place();
}

void HintBesideControl::Place() {
    mg::UISystem* ui = mg::UISystem::Current();
    mg::RectTransform* control = _control.Get();
    auto* own = gameObject().GetComponent<mg::RectTransform>();
    mg::Transform* parent = transform().parent();
    if (!ui || !control || !own || !parent) return;
    if (own->anchorMin != own->anchorMax) {
        mg::Log::Error("Hint '" + gameObject().name() + "' needs one anchor point to follow its control");
        _control = nullptr;
        return;
    }
    // The control in this bubble's canvas units.
    float scale = ui->CanvasScaleFor(gameObject());
    if (scale <= 0.f) return;
    mg::Rect c = Scaled(ui->ScreenRect(control->gameObject()), 1.f / scale);
    if (c.width <= 0.f || c.height <= 0.f) return;
    mg::Rect root = TouchLayout::RootRect(gameObject());
    mg::Vector2 size = own->sizeDelta;
    float inward = c.center().x < root.center().x ? 1.f : -1.f;

    mg::Rect b{0.f, 0.f, size.x, size.y};
    if (_side == HintSide::Above) {
        b.x = c.center().x + inward * _shift - size.x * 0.5f;
        b.y = Top(c) + _gap;
        if (Top(b) > Top(root)) b.y = c.y - _gap - size.y;
    } else {
        b.y = c.center().y + _shift - size.y * 0.5f;
        b.x = inward > 0.f ? Right(c) + _gap : c.x - _gap - size.x;
        bool fits = inward > 0.f ? Right(b) <= Right(root) : b.x >= root.x;
        if (!fits) b.x = inward > 0.f ? c.x - _gap - size.x : Right(c) + _gap;
    }
    b = TouchLayout::KeepInside(b, root);

    // Back into the bubble's own anchors, so nothing else about it changes.
    mg::Rect p = Scaled(ui->ScreenRect(parent->gameObject()), 1.f / scale);
    mg::Vector2 anchor{p.x + own->anchorMin.x * p.width, p.y + own->anchorMin.y * p.height};
    own->anchoredPosition = mg::Vector2{b.x + own->pivot.x * size.x, b.y + own->pivot.y * size.y} - anchor;
}
