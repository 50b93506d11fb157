#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"

namespace mg {

/// Anything the interface draws; a raycast target receives pointer events.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Visit(FieldVisitor& v) override;
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace mg
