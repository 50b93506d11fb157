#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class SkinObject;

/// Holds the Maulgrim's look: on waking it puts on the look chosen in the shop, as its child,
/// so the animator above finds the look's bones by their names.
class SkinController : public mg::Component {
    MG_COMPONENT(SkinController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The look worn, or null when none could be made.
    SkinObject* Skin() const { return _skin.Get(); }
    /// The template to wear: the last one stored as available and in use, else the first.
    std::string ChosenTemplate() const;

private:
    /// Templates under content/templates, by name, each with a SkinObject on its root; the first
    /// is worn when nothing was chosen.
    std::vector<std::string> _skins;
    mg::Ref<SkinObject> _skin;
};
