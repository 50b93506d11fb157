#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"

/// Sets the level shader's three global values once, when the scene starts.
class UNOShaderData : public mg::Component {
    MG_COMPONENT(UNOShaderData)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;

    mg::Color UNOShaderShadowColor = mg::Color::Black();
    float UNOShaderLightmapOpacity = 0.f;
    float UNOShaderShadowFalloff = 0.f;
};
