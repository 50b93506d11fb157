#pragma once

#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Ref.h"

namespace mg {

class Material;
class MeshFilter;

/// Draws the MeshFilter on the same object with a lit surface. A shared material, when named,
/// supplies the colour ("_Color"), texture ("_MainTex"), emission ("_EmissionColor"), reflectivity
/// ("_Reflectivity") and outline ("_OutlineColor") in place of the fields here, so a change made
/// through one renderer shows on every renderer that names it.
class MeshRenderer : public Component {
    MG_COMPONENT(MeshRenderer)
public:
    /// Surface colour; alpha below 1 makes the object see-through.
    Color color = Color::White();
    /// A picture under content/ (PNG), multiplied with the colour; empty for none.
    std::string texture;
    /// How many times the texture repeats across each face.
    Vector2 textureScale{1.f, 1.f};
    /// Light the surface gives off by itself (lamp glass, embers), added after lighting.
    Color emission = Color::Black();
    /// Drawn after the solid objects with blending, back to front, even at full alpha.
    bool transparent = false;
    /// Strength of the small highlight of lights, 0 (matte) to 1. [Limits: 0..1]
    float specular = 0.15f;
    /// Share of the reflection probe's picture the surface shows, 0 (none) to 1 (a mirror);
    /// rises towards grazing views. Without a probe drawn this frame it shows none. [Limits: 0..1]
    float reflectivity = 0.f;
    /// Both faces drawn (cloth, thin boards).
    bool doubleSided = false;
    /// Overrides the fields above where it has the property.
    std::shared_ptr<Material> material;

    void Visit(FieldVisitor& v) override;

    /// The shape to draw, or null without a MeshFilter.
    MeshFilter* filter();

private:
    Ref<MeshFilter> _filter;
};

}  // namespace mg
