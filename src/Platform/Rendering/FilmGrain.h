#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// Full-screen noise over the rendered view. The component's enabled flag switches it.
class FilmGrain : public Component {
    MG_COMPONENT(FilmGrain)
public:
    /// Strength of the grain; negative values invert it (the fear effect swings it through 0).
    float intensity = 1.f;
    /// Grain size in screen pixels [Limits: > 0].
    float size = 1.f;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg
