#pragma once

#include "Core/LocalizatedSprite.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// The main menu's question when a run is in progress: continue it, start over, or stay.
class ResumePopup : public mg::Component {
    MG_COMPONENT(ResumePopup)
public:
    /// Seconds between the continue tap and the load, so the tap's look and sound come through.
    static constexpr float kContinueDelay = 0.1f;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    void Show();
    void Hide();
    /// Drops the run's done-marks and starts from chapter one.
    void RestartGame();
    /// Keeps the done-marks: play resumes at the first chapter without one.
    void RestartCheckPoint();
    /// The game scene behind a new loading screen; the menu scene goes.
    void LoadLevel();

    mg::GameObject* Screen() const { return _screen.Get(); }

private:
    mg::Routine RestartCheckPointRoutine();

    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _restartBtn;
    mg::Ref<mg::Button> _continueBtn;
    LocalizatedSprite _continueActive;
    mg::Ref<mg::Button> _cancelBtn;
    mg::Ref<mg::GameObject> _loadingGo;

    mg::Subscription _restartClick;
    mg::Subscription _continueClick;
    mg::Subscription _cancelClick;
};
