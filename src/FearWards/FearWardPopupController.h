#pragma once

#include <vector>

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class CanvasGroup;
}  // namespace mg
class FearWardItemView;
class FearWardPopupModel;

/// The menu's reward window: four rewards behind their countdowns, and the taking of them.
class FearWardPopupController : public mg::Component {
    MG_COMPONENT(FearWardPopupController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Visible, interactive and blocking what lies behind.
    void Show();
    void Hide();
    bool Shown() const;

    /// The reward's wards go to the purse and its countdown starts again.
    void TakeReward(FearWardRewardType type);

private:
    FearWardItemView* View(FearWardRewardType type) const;

    mg::Ref<mg::Button> _closeButton;
    mg::Ref<FearWardItemView> _fearWardHope;
    mg::Ref<FearWardItemView> _fearWardAegis;
    mg::Ref<FearWardItemView> _fearWardDieHard;
    mg::Ref<FearWardItemView> _fearWardImmortal;
    mg::Ref<mg::CanvasGroup> _canvasGroup;
    mg::Ref<FearWardPopupModel> _model;

    std::vector<mg::Subscription> _subscriptions;
};
