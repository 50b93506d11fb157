#pragma once

#include <map>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/PointerEvent.h"
#include "Platform/UI/RectTransform.h"

namespace mg {

class Canvas;
class Component;
class GameObject;

/// Lays out the canvases for the screen and delivers pointers to the topmost widget.
class UISystem : public EngineSystem {
public:
    struct DrawItem {
        Graphic* graphic;
        Rect screenRect;  // pixels, origin bottom-left
        float alpha;      // product of the enclosing canvas groups' alphas
    };

    static UISystem* Current();

    void SetScreenSize(const Vector2& size) { _screen = size; }
    Vector2 screenSize() const { return _screen; }

    /// Every active graphic in drawing order (later ones on top).
    std::vector<DrawItem> CollectDrawList() const;
    /// The object's rectangle in screen pixels (zero size when it is not under a canvas).
    Rect ScreenRect(const GameObject& object) const;
    /// The outermost canvas above the object (the one that is laid out on the screen), or null.
    static Canvas* RootCanvas(const GameObject& object);
    /// Screen pixels per canvas unit for the object's root canvas (1 without one).
    float CanvasScaleFor(const GameObject& object) const;
    /// The topmost raycast target under a screen point, or null.
    Graphic* RaycastAt(const Vector2& screenPoint) const;
    /// The handler a press at this point would reach (may refuse input), or null.
    Component* HandlerAt(const Vector2& screenPoint) const;
    /// True when a pointer is over any raycast target (so the world does not get it).
    bool IsPointerOverWidget(const Vector2& screenPoint) const { return RaycastAt(screenPoint) != nullptr; }

    void PointerDown(int id, const Vector2& position);
    void PointerMove(int id, const Vector2& position);
    void PointerUp(int id, const Vector2& position);
    /// A press and release at one point.
    void Tap(const Vector2& position, int id = 99);
    /// Taps the centre of the object's rectangle through the normal hit test. Returns the
    /// handler that received it (null when something else is on top or it is not pressable).
    Component* PressWidget(const GameObject& object);

    void OnSceneUnloading(Scene&) override;

private:
    struct Pointer {
        Ref<Component> handler;
        Vector2 pressPosition;
        Vector2 last;
    };
    Component* HandlerFor(Graphic& hit) const;

    Vector2 _screen{1280.f, 720.f};
    std::map<int, Pointer> _pointers;
};

}  // namespace mg
