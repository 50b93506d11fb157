#include "UI/ResumePopup.h"

#include <memory>

#include "Core/GameData.h"
#include "Core/LoadingScreen.h"
#include "Core/ScenesService.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Storage/SaveManagementHelper.h"

void ResumePopup::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_restartBtn", _restartBtn);
    v("_continueBtn", _continueBtn);
    v("_continueActive", _continueActive);
    v("_cancelBtn", _cancelBtn);
    v("_loadingGo", _loadingGo);
}

void ResumePopup::Awake() {
    if (_restartBtn) _restartClick = _restartBtn->onClick.Subscribe([this] { RestartGame(); });
    if (_continueBtn) _continueClick = _continueBtn->onClick.Subscribe([this] { RestartCheckPoint(); });
    if (_cancelBtn) _cancelClick = _cancelBtn->onClick.Subscribe([this] { Hide(); });
}

void ResumePopup::Show() {
    if (_screen) _screen->SetActive(true);
    if (mg::Button* button = _continueBtn.Get()) {
        button->interactable = true;
        if (auto* image = button->GetComponent<mg::Image>()) image->sprite = _continueActive.Sprite();
    }
    if (_loadingGo) _loadingGo->SetActive(false);
}

void ResumePopup::Hide() {
    if (_screen) _screen->SetActive(false);
}

void ResumePopup::RestartGame() {
    // "ContinueQuality", the "Reached" keys and the difficulty unlocks outlive the run.
    SaveManagementHelper::ClearSave();
    LoadLevel();
}

void ResumePopup::RestartCheckPoint() {
    // One tap is one load: the button waits with the loading sign until the menu goes.
    if (_continueBtn) _continueBtn->interactable = false;
    if (_loadingGo) _loadingGo->SetActive(true);
    StartRoutine(RestartCheckPointRoutine());
}

mg::Routine ResumePopup::RestartCheckPointRoutine() {
    // Real time: the menu may still be paused from the scene the player came from.
    co_await mg::WaitRealtime(kContinueDelay);
    LoadLevel();
}

void ResumePopup::LoadLevel() {
    // This screen and the loading scene's own one both ask for the game scene; the scene manager
    // starts one load and both follow it.
    ScenesService::LoadScene(GameData::SceneNaming::GAME_SCENE, std::make_shared<LoadingScreen>(), nullptr);
    ScenesService::UnLoadScene(GameData::SceneNaming::MAIN_MENU_SCENE, nullptr, nullptr);
}
