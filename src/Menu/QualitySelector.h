#pragma once

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class QualityBtn;

/// A group of difficulty buttons showing the stored difficulty as the chosen one.
class QualitySelector : public mg::Component {
    MG_COMPONENT(QualitySelector)
public:
    /// Raised whenever the looks were brought up to date: on enable and after every choice.
    mg::Event<> OnChangeQuality;

    void Visit(mg::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    /// The stored difficulty's button gets its enabled look, every other one its disabled look.
    void UpdateStates();

private:
    std::vector<mg::Ref<QualityBtn>> _btns;
    std::vector<mg::Subscription> _changes;
};
