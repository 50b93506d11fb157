/*
 * Lets fingers move and resize a set of controls, and stores the result for the current screen
 * shape. Opening calls Load, which applies the stored layout to the editor's own controls. Handles
 * then report Grab, Drag and Release, each finger having an entry in `_holds` under its pointer
 * id. Drag works out a wanted centre and size, and TryPlace accepts, slides or refuses it. Done
 * saves if a placement was accepted, then has the appliers read the store again.
 */
#include "UI/TouchLayoutEditorUIController.h"

#include <algorithm>
#include <cmath>

#include "Core/UIClickAudio.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/UISystem.h"
#include "UI/TouchLayout.h"
#include "UI/TouchLayoutApplier.h"

namespace {

// Strict comparisons let two rectangles share an edge without counting as overlapping.
bool Overlap(const mg::Rect& a, const mg::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void TouchLayoutEditorUIController::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_openBtn", _openBtn);
    v("_resetBtn", _resetBtn);
    v("_doneBtn", _doneBtn);
    v("_controls", _controls);
    v("_hideWhileOpen", _hideWhileOpen);
    v("_pinned", _pinned);
    v("_minSize", _minSize);
    v("_maxSize", _maxSize);
    v("_buttonClick", _buttonClick);
}

void TouchLayoutEditorUIController::Awake() {
    // Empty references are skipped, so positions in `_placements` can differ from those in
    // `_controls`. Holds store an index into `_placements`.
    for (auto& ref : _controls)
        if (mg::GameObject* o = ref.Get()) _placements.emplace_back(*o);
    for (auto& ref : _pinned)
        if (mg::GameObject* o = ref.Get()) _fixed.emplace_back(*o);
    UIClickAudio::Attach(_openBtn.Get(), _buttonClick);
    UIClickAudio::Attach(_resetBtn.Get(), _buttonClick);
    UIClickAudio::Attach(_doneBtn.Get(), _buttonClick);
    if (_openBtn) _openClick = _openBtn->onClick.Subscribe([this] { Shown(); });
    if (_resetBtn) _resetClick = _resetBtn->onClick.Subscribe([this] { Reset(); });
    if (_doneBtn) _doneClick = _doneBtn->onClick.Subscribe([this] { Done(); });
    if (_screen) _screen->SetActive(false);
}

void TouchLayoutEditorUIController::Update() {
    // The window took another shape under the editor: show that shape's layout.
    mg::UISystem* ui = mg::UISystem::Current();
    if (IsShown() && ui && ui->screenSize() != _loadedScreen) Load();
}

void TouchLayoutEditorUIController::Shown() {
    if (_screen) _screen->SetActive(true);
    // Only an object that was active is put away and marked, so Done does not show one that was
    // already hidden.
    if (mg::GameObject* under = _hideWhileOpen.Get(); under && under->activeSelf()) {
        under->SetActive(false);
        _hidden = true;
    }
    Load();
}

// The save must come before ApplyToPlayScreens, because the appliers read the layout from the
// preferences.
void TouchLayoutEditorUIController::Done() {
    // Untouched, the player keeps the authored layout and whatever later versions make of it.
    if (mg::UISystem* ui = mg::UISystem::Current(); ui && _changed)
        TouchLayout::Save(ui->screenSize(), TouchLayout::Capture(_placements, Root()));
    _holds.clear();
    if (_screen) _screen->SetActive(false);
    if (mg::GameObject* under = _hideWhileOpen.Get(); under && _hidden) under->SetActive(true);
    _hidden = false;
    ApplyToPlayScreens();
}

void TouchLayoutEditorUIController::Reset() {
    // The key goes first, so that Load finds nothing stored and leaves the controls as authored.
    // Load also clears `_changed`, so Done right after a reset stores nothing.
    if (mg::UISystem* ui = mg::UISystem::Current()) TouchLayout::Reset(ui->screenSize());
    Load();
    ApplyToPlayScreens();
}

bool TouchLayoutEditorUIController::IsShown() const {
    return _screen && _screen->activeInHierarchy();
}

void TouchLayoutEditorUIController::Load() {
    // Holds keep finger positions from the previous layout and scale, so they end here, and a
    // finger still down must grab again.
    _holds.clear();
    _changed = false;
    mg::UISystem* ui = mg::UISystem::Current();
    if (!ui) return;
    _loadedScreen = ui->screenSize();
    TouchLayout::Apply(TouchLayout::Load(_loadedScreen), _placements, Root());
}

void TouchLayoutEditorUIController::ApplyToPlayScreens() const {
    if (mg::Engine* e = mg::Engine::Current())
        for (TouchLayoutApplier* applier : e->FindAll<TouchLayoutApplier>(true))
            applier->Apply();
}

// A null control, or one that is not among the placements, gives -1, which Grab refuses.
int TouchLayoutEditorUIController::IndexOf(const mg::GameObject* control) const {
    for (std::size_t i = 0; i < _placements.size(); ++i)
        if (control && _placements[i].object() == control) return static_cast<int>(i);
    return -1;
}

int TouchLayoutEditorUIController::HoldsOn(int control) const {
    return static_cast<int>(std::count_if(_holds.begin(), _holds.end(),
                                          [&](const auto& h) { return h.second.control == control; }));
}

float TouchLayoutEditorUIController::Scale() const {
    mg::UISystem* ui = mg::UISystem::Current();
    return ui ? ui->CanvasScaleFor(gameObject()) : 1.f;
}

mg::Rect TouchLayoutEditorUIController::Root() const {
    return TouchLayout::RootRect(gameObject());
}

void TouchLayoutEditorUIController::Grab(const mg::PointerEvent& e, TouchLayoutHandle::Part part,
                                         mg::GameObject* control) {
    // Pointer positions become canvas units here, as in Drag: pixel 600 at scale 2 is 300. A
    // backdrop touch starts with control -1.
    Hold hold{IndexOf(control), part, e.position / Scale()};
    if (part == TouchLayoutHandle::Part::Backdrop) {
        // A second finger beside a held control pinches it.
        for (const auto& [id, h] : _holds)
            if (h.part == TouchLayoutHandle::Part::Move && HoldsOn(h.control) == 1) hold.control = h.control;
    }
    // A control takes at most two fingers, which is what the pinch in Drag relies on when it looks
    // for one other hold.
    if (hold.control < 0 || HoldsOn(hold.control) >= 2) return;
    _holds[e.pointerId] = hold;
}

void TouchLayoutEditorUIController::Drag(const mg::PointerEvent& e) {
    auto it = _holds.find(e.pointerId);
    if (it == _holds.end()) return;
    Hold& hold = it->second;
    mg::Vector2 now = e.position / Scale();
    mg::Vector2 delta = now - hold.last;
    const TouchControlPlacement& c = _placements[static_cast<std::size_t>(hold.control)];
    // Each step starts from where the control is now, so it builds on the last accepted placement.
    mg::Rect r = c.CurrentRect();
    mg::Vector2 centre = r.center();
    float size = r.height;

    const Hold* other = nullptr;
    for (const auto& [id, h] : _holds)
        if (id != e.pointerId && h.control == hold.control) other = &h;
    if (other) {
        // Pinch: the size follows the fingers' spread, the centre their midpoint.
        float before = std::hypot(hold.last.x - other->last.x, hold.last.y - other->last.y);
        float after = std::hypot(now.x - other->last.x, now.y - other->last.y);
        // Fingers going from 100 to 150 units apart turn a height of 200 into 300. A spread of 1
        // unit or less leaves the size alone, which avoids dividing by almost nothing.
        if (before > 1.f) size *= after / before;
        // Only one finger moves per event, so the midpoint travels half its distance.
        centre += delta * 0.5f;
    } else if (hold.part == TouchLayoutHandle::Part::Resize) {
        // The corner handle sits at the top right: pulling it out grows the control about its centre.
        size += delta.x + delta.y;
    } else if (hold.part == TouchLayoutHandle::Part::Move) {
        centre += delta;
    }
    // Updated even when TryPlace refuses the step, so the next delta covers only new movement.
    hold.last = now;
    TryPlace(hold.control, centre, size);
}

void TouchLayoutEditorUIController::Release(const mg::PointerEvent& e) {
    _holds.erase(e.pointerId);
}

bool TouchLayoutEditorUIController::Clear(int i, const mg::Rect& r) const {
    for (std::size_t j = 0; j < _placements.size(); ++j)
        if (static_cast<int>(j) != i && Overlap(r, _placements[j].CurrentRect())) return false;
    // Inactive pinned objects do not block a control.
    for (const TouchControlPlacement& f : _fixed)
        if (f.object() && f.object()->activeInHierarchy() && Overlap(r, f.CurrentRect())) return false;
    return true;
}

bool TouchLayoutEditorUIController::TryPlace(int i, const mg::Vector2& centre, float size) {
    TouchControlPlacement& c = _placements[static_cast<std::size_t>(i)];
    mg::Rect root = Root();
    mg::Rect before = c.CurrentRect();
    float limit = std::min({_maxSize, root.width, root.height});
    // The inner min keeps the bounds in order when the canvas is smaller than `_minSize`: with a
    // minimum of 120 and a limit of 100, the size becomes 100.
    size = std::clamp(size, std::min(_minSize, limit), limit);
    bool resized = std::abs(size - before.height) > 0.01f;
    std::vector<mg::Vector2> tries{centre};
    // For a pure move, the second try keeps the old y and the third the old x. A resize gets only
    // the wanted centre.
    if (!resized) tries.insert(tries.end(), {{centre.x, before.center().y}, {before.center().x, centre.y}});
    for (const mg::Vector2& at : tries) {
        // Placed before testing because the rectangle, and so the width, is measured from the
        // control itself.
        c.Place(at, size);
        mg::Rect r = TouchLayout::KeepInside(c.CurrentRect(), root);
        if (Clear(i, r)) {
            c.Place(r.center(), size);
            _changed = true;
            return true;
        }
    }
    // No try was clear, so the control returns to its position and height from before the call.
    c.Place(before.center(), before.height);
    return false;
}
