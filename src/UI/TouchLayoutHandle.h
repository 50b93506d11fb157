#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/UI/PointerEvent.h"

class TouchLayoutEditorUIController;

/// A place in the layout editor that a finger can take hold of: a control's picture (moves it),
/// its corner (resizes it) or the backdrop (a second finger there pinches the control the first
/// one holds).
class TouchLayoutHandle : public mg::Component, public mg::PointerHandler {
    MG_COMPONENT(TouchLayoutHandle)
public:
    enum class Part { Move, Resize, Backdrop };

    void Visit(mg::FieldVisitor& v) override;

    void OnPointerDown(const mg::PointerEvent& e) override;
    void OnDrag(const mg::PointerEvent& e) override;
    void OnPointerUp(const mg::PointerEvent& e) override;

    Part part() const;

private:
    TouchLayoutEditorUIController* Editor() const;

    /// "Move", "Resize" (on a child of the control) or "Backdrop".
    std::string _part = "Move";
};
