#pragma once

#include <map>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "UI/TouchControlPlacement.h"
#include "UI/TouchLayoutHandle.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// The touch layout editor, opened from the options window: copies of the play screen's
/// controls over a dimmed screen, moved by dragging and resized by a pinch or their corner
/// handle, kept inside the screen and off each other and off the fixed buttons. Done stores the
/// layout for this screen's shape; reset brings back the authored one.
class TouchLayoutEditorUIController : public mg::Component {
    MG_COMPONENT(TouchLayoutEditorUIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    void Shown();
    /// Stores the layout if anything moved, closes the editor and moves the play screen's controls.
    void Done();
    /// Forgets this shape's layout, on screen and in the store; the editor stays open.
    void Reset();
    bool IsShown() const;

    /// A finger went down on a handle: on `control`'s picture or corner, or on the backdrop.
    void Grab(const mg::PointerEvent& e, TouchLayoutHandle::Part part, mg::GameObject* control);
    void Drag(const mg::PointerEvent& e);
    void Release(const mg::PointerEvent& e);

private:
    struct Hold {
        int control = -1;
        TouchLayoutHandle::Part part = TouchLayoutHandle::Part::Move;
        mg::Vector2 last{0.f};  // canvas units
    };

    void Load();
    void ApplyToPlayScreens() const;
    int IndexOf(const mg::GameObject* control) const;
    int HoldsOn(int control) const;
    /// Moves and sizes control `i` if the result stays inside the screen and clear of the
    /// others; a move that would collide slides along the free axis. True when it changed.
    bool TryPlace(int i, const mg::Vector2& centre, float size);
    bool Clear(int i, const mg::Rect& r) const;
    float Scale() const;
    mg::Rect Root() const;

    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _openBtn;
    mg::Ref<mg::Button> _resetBtn;
    mg::Ref<mg::Button> _doneBtn;
    std::vector<mg::Ref<mg::GameObject>> _controls;
    /// Put away while the editor is open so the controls stand over the dimmed screen alone
    /// (the options window it was opened from); shown again when it closes. Optional.
    mg::Ref<mg::GameObject> _hideWhileOpen;
    /// What stays where it is (the task and options buttons, the editor's own buttons).
    std::vector<mg::Ref<mg::GameObject>> _pinned;
    /// Smallest and largest height of a control, canvas units [Limits: > 0, min <= max].
    float _minSize = 120.f;
    float _maxSize = 480.f;
    mg::AudioClipHandle _buttonClick;

    std::vector<TouchControlPlacement> _placements;
    std::vector<TouchControlPlacement> _fixed;
    std::map<int, Hold> _holds;  // by pointer id
    mg::Vector2 _loadedScreen{0.f};
    bool _changed = false;  // something moved since the editor opened
    bool _hidden = false;   // _hideWhileOpen was shown and this editor put it away

    mg::Subscription _openClick;
    mg::Subscription _resetClick;
    mg::Subscription _doneClick;
};
