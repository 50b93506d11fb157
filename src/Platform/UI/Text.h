/*
 * Describes a text graphic: the string with its font, size, alignment and weight, and the names by
 * which alignments are known to the enum traits.
 */
#pragma once

#include <string>

#include "Platform/SceneData/EnumTraits.h"
#include "Platform/UI/Graphic.h"

namespace mg {

// The first word of each name is the vertical place, the second the horizontal one.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A line or block of text. An empty font means the default (DejaVu Sans).
class Text : public Graphic {
    MG_COMPONENT(Text)
public:
    std::string text;
    std::string font;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    void Visit(FieldVisitor& v) override;
};

}  // namespace mg

// Used outside the namespace, hence the full qualification. Keep the list in step with TextAnchor
// when a value is added or renamed.
MG_ENUM_NAMES(mg::TextAnchor, {"UpperLeft", mg::TextAnchor::UpperLeft},
              {"UpperCenter", mg::TextAnchor::UpperCenter}, {"UpperRight", mg::TextAnchor::UpperRight},
              {"MiddleLeft", mg::TextAnchor::MiddleLeft}, {"MiddleCenter", mg::TextAnchor::MiddleCenter},
              {"MiddleRight", mg::TextAnchor::MiddleRight}, {"LowerLeft", mg::TextAnchor::LowerLeft},
              {"LowerCenter", mg::TextAnchor::LowerCenter}, {"LowerRight", mg::TextAnchor::LowerRight});
