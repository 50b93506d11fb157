#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class MeshRenderer;
}

/// Fades the alpha of a colour of its renderers' shared materials (the ghosts use it).
class ShaderAlphaFadeing : public mg::Component {
    MG_COMPONENT(ShaderAlphaFadeing)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    void SetAlpha(float value);
    /// `time` is a rate: alpha units per second.
    mg::Routine FadeIn(float time, float startAplpha, float targetAplpha);
    mg::Routine FadeOut(float time, float startAplpha, float targetAplpha);

    std::vector<mg::Ref<mg::MeshRenderer>> renderers;
    std::string propertyName;
};
