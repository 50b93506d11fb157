#pragma once

#include <string>

#include "Platform/UI/Graphic.h"

namespace mg {

/// A sprite (a picture under content/, by path) tinted by the graphic's colour.
class Image : public Graphic {
    MG_COMPONENT(Image)
public:
    std::string sprite;
    /// 0..1 of the picture shown, from the left (bars, timers).
    float fillAmount = 1.f;
    bool preserveAspect = false;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg
