/*
 * Answers a resume request by raising the event that hides the death panel and then loading the
 * loading scene.
 */
#include "Storage/SaveGameProgress.h"

#include "Core/GameData.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

void SaveGameProgress::Awake() {
    InitSingelton();
}

void SaveGameProgress::ResumeGame() {
    // Comes before the engine check, so the hide request goes out even when no scene can be
    // loaded.
    HideDeathPanel();
    mg::Engine* engine = mg::Engine::Current();
    if (!engine) {
        mg::Log::Error("SaveGameProgress: no engine to load the loading scene with");
        return;
    }
    engine->scenes().LoadScene(GameData::SceneNaming::LOADING_SCENE);
}

void SaveGameProgress::OnGameOver() {}

void SaveGameProgress::HideDeathPanel() {
    OnHideDeathPanel.Invoke();
}
