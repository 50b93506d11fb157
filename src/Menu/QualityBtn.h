#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class StateButton;

/// One difficulty of the selector: its enabled look marks the chosen one, its disabled look
/// is the one a player presses to choose it.
class QualityBtn : public mg::Component {
    MG_COMPONENT(QualityBtn)
public:
    /// Raised with the difficulty after a press stored it as the current one.
    mg::Event<GameQuality> OnChangeQuality;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The enabled look, only when the difficulty is unlocked.
    void Activate();
    void Deactivate();
    GameQuality Quality() const { return _quality; }
    /// Normal always; Hard and Insane once their unlock keys exist.
    static bool Unlocked(GameQuality quality);

private:
    void Choose();

    GameQuality _quality = GameQuality::Normal;
    mg::Ref<StateButton> _stateButton;
    mg::Subscription _press;
};
