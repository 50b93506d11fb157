/*
 * Drives one reward's pair of buttons, take and countdown. Start passes a click on as
 * OnClickRewardButton with the view's own reward type and copies the model's countdown text into
 * the timer button. The view grants nothing and does not decide readiness; its owner switches the
 * buttons through ActivateRewardButton and ActivateTimerButton.
 */
#include "FearWards/FearWardItemView.h"

#include "Analytics/AnalyticSaver.h"
#include "Core/UIClickAudio.h"
#include "FearWards/FearWardPopupModel.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"

void FearWardItemView::Visit(mg::FieldVisitor& v) {
    v("_rewardButton", _rewardButton);
    v("_timerButton", _timerButton);
    v("_timerButtonText", _timerButtonText);
    v("_rewardQuantityText", _rewardQuantityText);
    v("_fearWardRewardType", _fearWardRewardType);
    v("_fearWardPopupModel", _fearWardPopupModel);
}

void FearWardItemView::Start() {
    if (auto* b = _rewardButton.Get()) {
        _rewardClick = b->onClick.Subscribe([this] {
            // For Hope the event name comes out as "ButtonHope"; it is built from the enum's name
            // table, so renaming an entry there changes the analytics.
            AnalyticSaver::SetClickOnMainMenuEvent("Button" + std::string(mg::EnumName(_fearWardRewardType)));
            OnClickRewardButton.Invoke(_fearWardRewardType);
        });
    }
    if (auto* model = _fearWardPopupModel.Get()) {
        _timeChanged =
            model->OnTimerTimeChanged.Subscribe([this](FearWardRewardType type, const std::string& text) {
                // The model raises this event with a reward type, so a view must drop the texts
                // meant for other rewards or its countdown would show theirs.
                if (type != _fearWardRewardType) return;
                if (auto* t = _timerButtonText.Get()) t->text = text;
            });
        UIClickAudio::Attach(_rewardButton.Get(), model->ButtonClick());
    }
    if (auto* t = _rewardQuantityText.Get())
        t->text = std::to_string(FearWardPopupModel::RewardWards(_fearWardRewardType));
}

void FearWardItemView::OnDestroy() {
    _rewardClick = {};
    _timeChanged = {};
}

void FearWardItemView::ActivateRewardButton() {
    if (auto* b = _rewardButton.Get()) b->gameObject().SetActive(true);
    if (auto* b = _timerButton.Get()) b->gameObject().SetActive(false);
}

void FearWardItemView::ActivateTimerButton() {
    if (auto* b = _rewardButton.Get()) b->gameObject().SetActive(false);
    if (auto* b = _timerButton.Get()) b->gameObject().SetActive(true);
}
