#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class MeshRenderer;
}

/// Runs a material value through a list of key values, one key every `time` seconds, and
/// round again. The two concrete kinds say where the value goes.
class ShaderKeyAnimation : public mg::Component {
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void Enable() { disable = false; }
    virtual void Disable() { disable = true; }
    /// The value between the current and the next key.
    float CurrentValue() const;

    std::vector<mg::Ref<mg::MeshRenderer>> renderers;
    std::string propertyName;
    std::vector<float> floatValues;
    float time = 1.f;
    int currentIndex = 0;
    int nextIndex = 0;
    float timer = 0.f;
    bool disable = false;

protected:
    virtual void Apply(float value) = 0;
};
