/*
 * Links the loading view to the load of the game scene. Create asks the view to show itself, and
 * the view's callback leads to LoadGame, which hands the running load back to the view as
 * progress. Every call that needs the view goes through Init, which finds it on first use.
 */
#include "Core/LoadingScreen.h"

#include "Core/GameData.h"
#include "Core/LodingScreenUIController.h"
#include "Core/SimpleSceneManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

std::shared_ptr<LoadingScreen> LoadingScreen::Create() {
    auto screen = std::make_shared<LoadingScreen>();
    // The callback is handed to the view, so it holds a weak pointer; if the screen has gone by
    // then, LoadGame is not called.
    std::weak_ptr<LoadingScreen> weak = screen;
    screen->Shown([weak] {
        if (auto s = weak.lock()) s->LoadGame();
    });
    return screen;
}

std::string LoadingScreen::Scene() const {
    return GameData::SceneNaming::LOADING_SCENE;
}

bool LoadingScreen::Init() {
    if (_inited) return true;
    _uiController.Reset(mg::FindFirstObjectOfType<LodingScreenUIController>());
    if (!_uiController) {
        mg::Log::Error("No loading screen view is loaded");
        // The flag stays false, so the next call searches again.
        return false;
    }
    _uiController->SetFadeSpeed(3.f);
    _inited = true;
    return true;
}

void LoadingScreen::Shown(Callback callback) {
    // Without a view the callback is dropped, and the game scene is not loaded from here.
    if (!Init()) return;
    _uiController->Shown(std::move(callback));
}

void LoadingScreen::LoadGame() {
    // Another screen (or the scenes loader) may already have started the game scene:
    // follow that load instead of starting a second one.
    SimpleSceneManager::LoadAdditively(GameData::SceneNaming::GAME_SCENE, nullptr);
    // Asked for by scene name, so it is the same operation whether the load began here or earlier.
    loadingProcess = SimpleSceneManager::GetLoadingAsyncOperation(GameData::SceneNaming::GAME_SCENE);
    if (auto* view = _uiController.Get()) view->AddProgress(loadingProcess);
}

void LoadingScreen::Hide(Callback callback) {
    if (!Init()) return;
    mg::Log::Info("LOADING DONE. EVENT RECIEVED");
    _uiController->Hide(std::move(callback));
}

void LoadingScreen::AddProgress(std::shared_ptr<mg::AsyncOperation> operation) {
    if (!Init()) return;
    _uiController->AddProgress(std::move(operation));
}
