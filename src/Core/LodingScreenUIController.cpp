/*
 * Runs the loading screen from fade-in to dismissal. Awake wires the button and freezes game time,
 * Shown fades in, and AddProgress starts a routine that feeds the bar until the load completes,
 * then reveals the button and raises SceneLoadingFinishedEvent. Hide either switches to the tap
 * prompt or fades out; after the prompt it is Continue that unfreezes time and has the loading
 * scene unloaded.
 */
#include "Core/LodingScreenUIController.h"

#include "Core/GameData.h"
#include "Core/SimpleSceneManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"

void LodingScreenUIController::Visit(mg::FieldVisitor& v) {
    v("_progressBar", _progressBar);
    v("_continueBtn", _continueBtn);
    v("_loadingImg", _loadingImg);
    v("_tapTxt", _tapTxt);
    v("_tapLocalizated", _tapLocalizated);
    v("_useTapToContinue", _useTapToContinue);
    v.State("_fadeCanvas", _fadeCanvas);
}

void LodingScreenUIController::Awake() {
    // FollowProgress invokes this event without a null check, so Awake has to run before any
    // progress is followed.
    SceneLoadingFinishedEvent = std::make_unique<CustomActionEvent>();
    _fadeCanvas.Reset(GetComponent<FadeCanvas>());
    // Resolved once, in the language current at this moment.
    if (auto* t = _tapTxt.Get()) t->text = _tapLocalizated.ToString();
    if (auto* b = _continueBtn.Get()) {
        _continueClick = b->onClick.Subscribe([this] { Continue(); });
        b->gameObject().SetActive(false);
    }
    if (auto* bar = _progressBar.Get()) bar->gameObject().SetActive(true);
    if (auto* t = _tapTxt.Get()) t->gameObject().SetActive(false);
    // The world stays frozen for as long as the loading screen is up.
    mg::Time::SetTimeScale(0.f);
}

void LodingScreenUIController::Shown(ILoadingScreen::Callback callback) {
    if (auto* f = _fadeCanvas.Get()) f->In(std::move(callback));
}

void LodingScreenUIController::Hide(ILoadingScreen::Callback callback) {
    // In tap mode the screen stays up with the prompt in place of picture and bar, and the
    // callback is not used: Continue does the unloading. Otherwise the callback goes to the
    // fade-out.
    if (_useTapToContinue) {
        if (auto* img = _loadingImg.Get()) img->gameObject().SetActive(false);
        if (auto* bar = _progressBar.Get()) bar->gameObject().SetActive(false);
        if (auto* t = _tapTxt.Get()) t->gameObject().SetActive(true);
    } else if (auto* f = _fadeCanvas.Get()) {
        f->Out(true, std::move(callback));
    }
    if (auto* bar = _progressBar.Get()) bar->SetValue(100.f);
}

void LodingScreenUIController::AddProgress(std::shared_ptr<mg::AsyncOperation> operation) {
    // A null operation is accepted and leaves the bar as it is; ScenesLoader relies on this when
    // it reloads a scene.
    if (!operation || !_progressBar) return;
    StartRoutine(FollowProgress(std::move(operation)));
}

mg::Routine LodingScreenUIController::FollowProgress(std::shared_ptr<mg::AsyncOperation> operation) {
    while (operation->progress() < 1.f) {
        // Progress runs from 0 to 1 and the bar from 0 to 100, so 0.45 shows as 45. The bar is
        // looked up anew each frame because it may be gone after a wait.
        if (auto* bar = _progressBar.Get()) bar->SetValue(operation->progress() * 100.f);
        co_await mg::NextFrame();
    }
    // Full progress alone is not enough: an operation that is not done ends the routine without
    // button or event.
    if (!operation->isDone()) co_return;
    if (auto* b = _continueBtn.Get()) b->gameObject().SetActive(true);
    mg::Log::Info("Finished loading level");
    SceneLoadingFinishedEvent->Invoke(nullptr);
}

void LodingScreenUIController::SetFadeSpeed(float speed) {
    if (auto* f = _fadeCanvas.Get()) f->Speed = speed;
}

void LodingScreenUIController::Continue() {
    mg::Log::Info("Pressed continue");
    // Undoes the zero time scale set in Awake.
    mg::Time::SetTimeScale(1.f);
    if (auto* f = _fadeCanvas.Get())
        f->Out(true, [] { SimpleSceneManager::Unload(GameData::SceneNaming::LOADING_SCENE, nullptr); });
    if (auto* b = _continueBtn.Get()) b->gameObject().SetActive(false);
}
