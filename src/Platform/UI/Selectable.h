#pragma once

#include "Platform/Core/Component.h"
#include "Platform/UI/PointerEvent.h"

namespace mg {

/// Base of the widgets a player can press.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;

    void Visit(FieldVisitor& v) override;
    /// Its own flag, and every enclosing canvas group lets input through.
    bool IsInteractable() const;
    bool AcceptsPointer() const override { return IsInteractable(); }
    bool pressed() const { return _pressed; }

    void OnPointerDown(const PointerEvent&) override { _pressed = true; }
    void OnPointerUp(const PointerEvent&) override { _pressed = false; }
    void OnDisable() override { _pressed = false; }

private:
    bool _pressed = false;
};

}  // namespace mg
