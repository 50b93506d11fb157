#pragma once

#include <string>

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class Text;
}  // namespace mg
class FearWardPopupModel;

/// One reward of the reward window: its take button while ready, its countdown while waiting.
class FearWardItemView : public mg::Component {
    MG_COMPONENT(FearWardItemView)
public:
    /// Raised with the view's reward when its take button is pressed.
    mg::Event<FearWardRewardType> OnClickRewardButton;

    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    void ActivateRewardButton();
    void ActivateTimerButton();

    FearWardRewardType RewardType() const { return _fearWardRewardType; }

private:
    mg::Ref<mg::Button> _rewardButton;
    mg::Ref<mg::Button> _timerButton;
    mg::Ref<mg::Text> _timerButtonText;
    mg::Ref<mg::Text> _rewardQuantityText;
    FearWardRewardType _fearWardRewardType = FearWardRewardType::Hope;
    mg::Ref<FearWardPopupModel> _fearWardPopupModel;

    mg::Subscription _rewardClick;
    mg::Subscription _timeChanged;
};
