/*
 * Runs the reward window: it links four item views to the model's countdowns and pays out wards.
 * Awake finds the canvas group and model on its own object and hides the window; Start sets the
 * buttons from the running timers, then keeps them in step through the model's start and end
 * events. A view's click comes back as TakeReward, which starts the countdown, adds the wards and
 * reports them. Showing and hiding change the canvas group alone, so the subscriptions stay in
 * place while the window is hidden.
 */
#include "FearWards/FearWardPopupController.h"

#include "Analytics/AnalyticSaver.h"
#include "Core/UIClickAudio.h"
#include "FearWards/FearWardItemView.h"
#include "FearWards/FearWardPopupModel.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Storage/PlayerData.h"

namespace {
// Start walks this list; a type left out would get neither its first button state nor a click
// handler.
constexpr FearWardRewardType kTypes[] = {FearWardRewardType::Hope, FearWardRewardType::Aegis,
                                         FearWardRewardType::DieHard, FearWardRewardType::Immortal};
}

void FearWardPopupController::Visit(mg::FieldVisitor& v) {
    v("_closeButton", _closeButton);
    v("_fearWardHope", _fearWardHope);
    v("_fearWardAegis", _fearWardAegis);
    v("_fearWardDieHard", _fearWardDieHard);
    v("_fearWardImmortal", _fearWardImmortal);
}

void FearWardPopupController::Awake() {
    _canvasGroup.Reset(GetComponent<mg::CanvasGroup>());
    _model.Reset(GetComponent<FearWardPopupModel>());
    // Comes last because Hide works through _canvasGroup, which is empty until fetched above.
    Hide();
}

void FearWardPopupController::Start() {
    FearWardPopupModel* model = _model.Get();
    if (auto* b = _closeButton.Get()) {
        _subscriptions.push_back(b->onClick.Subscribe([this] { Hide(); }));
        if (model) UIClickAudio::Attach(b, model->ButtonClick());
    }
    for (FearWardRewardType type : kTypes) {
        FearWardItemView* view = View(type);
        if (!view) continue;
        // A countdown already running at this point needs this first look, since the events
        // subscribed below report later changes. Without a model the take button shows, but
        // TakeReward then returns early.
        if (model && model->IsTimerWork(type))
            view->ActivateTimerButton();
        else
            view->ActivateRewardButton();
        _subscriptions.push_back(
            view->OnClickRewardButton.Subscribe([this](FearWardRewardType t) { TakeReward(t); }));
    }
    if (!model) return;
    _subscriptions.push_back(model->OnRewardTimerStart.Subscribe([this](FearWardRewardType type) {
        if (auto* view = View(type)) view->ActivateTimerButton();
    }));
    _subscriptions.push_back(model->OnRewardTimerEnd.Subscribe([this](FearWardRewardType type) {
        if (auto* view = View(type)) view->ActivateRewardButton();
    }));
}

void FearWardPopupController::OnDestroy() {
    _subscriptions.clear();
}

void FearWardPopupController::Show() {
    if (auto* group = _canvasGroup.Get()) {
        group->alpha = 1.f;
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void FearWardPopupController::Hide() {
    if (auto* group = _canvasGroup.Get()) {
        group->alpha = 0.f;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

bool FearWardPopupController::Shown() const {
    auto* group = _canvasGroup.Get();
    return group && group->alpha > 0.f && group->interactable;
}

void FearWardPopupController::TakeReward(FearWardRewardType type) {
    FearWardPopupModel* model = _model.Get();
    PlayerData* profile = PlayerData::Instance();
    // The timer is checked again so that a press arriving during a countdown pays nothing. Without
    // a profile the method leaves before the countdown starts, so the reward is not used up.
    if (!model || !profile || model->IsTimerWork(type)) return;
    // The new end time is written before the wards: a crash between the two writes loses this
    // reward instead of handing it out twice.
    model->StartCountdownToReward(type);
    const int wards = FearWardPopupModel::RewardWards(type);
    profile->AddFearWard(wards);
    AnalyticSaver::SetReceivedFearWardsEvent(wards, FearWardPopupModel::TimerId(type));
}

FearWardItemView* FearWardPopupController::View(FearWardRewardType type) const {
    switch (type) {
        case FearWardRewardType::Hope:
            return _fearWardHope.Get();
        case FearWardRewardType::Aegis:
            return _fearWardAegis.Get();
        case FearWardRewardType::DieHard:
            return _fearWardDieHard.Get();
        case FearWardRewardType::Immortal:
            return _fearWardImmortal.Get();
    }
    // Reached for a value outside the four members; the callers treat null as having no view.
    return nullptr;
}
