#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/RectTransform.h"

namespace mg {
class GameObject;
}

/// One movable touch control (the stick, the context, lamp or ward button): remembers how it was
/// authored and puts it at a centre and size, scaling its pictures with it.
class TouchControlPlacement {
public:
    /// Remembers the control's authored layout. The control's own rectangle must have one anchor
    /// point (not stretched); one that is stretched is left where it is.
    explicit TouchControlPlacement(mg::GameObject& control);

    mg::GameObject* object() const { return _object.Get(); }
    /// The object's name: the control's name in the stored layout.
    const std::string& name() const { return _name; }
    bool movable() const { return _movable; }

    /// Where the control is drawn now, in its root canvas's units (origin bottom-left).
    mg::Rect CurrentRect() const;
    /// Centres the control at `centre` (canvas units) with the height `size` (canvas units, > 0);
    /// the width follows the authored shape.
    void Place(const mg::Vector2& centre, float size);
    /// Back to the authored layout.
    void Restore();

private:
    struct Authored {
        mg::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    struct Part {
        mg::Ref<mg::RectTransform> rect;
        Authored authored;
    };

    mg::Ref<mg::GameObject> _object;
    std::string _name;
    bool _movable = false;
    std::vector<Part> _parts;  // the control's own rectangle first, then its children's
};
