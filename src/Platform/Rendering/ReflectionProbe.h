#pragma once

#include <cstdint>

#include "Platform/Core/Component.h"

namespace mg {

/// A small picture of the scene seen from this object, drawn only when asked for, which
/// surfaces with a reflectivity show as their reflection. It mirrors a horizontal plane: the
/// renderer looks from the probe with the view's orientation mirrored across that plane, draws
/// nothing below it, and a reflective surface reads the picture at its own place on the screen.
/// Headless nothing draws it; the requests are still counted.
class ReflectionProbe : public Component {
    MG_COMPONENT(ReflectionProbe)
public:
    /// Height of the picture in pixels; its width follows the view's shape. Low is enough for a
    /// polished floor, and every pixel costs on a software GL. [Limits: 8..512]
    int resolution = 96;
    /// World height of the mirror plane, metres.
    float mirrorHeight = 0.f;
    /// How far the probe sees, metres. [Limits: > 0]
    float farClip = 16.f;

    void Visit(FieldVisitor& v) override;

    /// Asks for one render before the next frame is drawn; several asks in a frame are one render.
    void RenderProbe();
    /// Every ask since the probe was created.
    std::uint64_t renderRequests() const { return _requests; }
    /// True from an ask until a renderer takes it.
    bool renderPending() const { return _pending; }
    /// The renderer takes the pending ask; false when there is none.
    bool TakeRenderRequest();

private:
    std::uint64_t _requests = 0;
    bool _pending = false;
};

}  // namespace mg
