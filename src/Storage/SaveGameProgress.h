#pragma once

#include "Core/SceneSingelton.h"

/// The game scene's way back after a death: the scene is built anew and starts at the first
/// chapter that is not done.
class SaveGameProgress : public SceneSingelton<SaveGameProgress> {
    MG_COMPONENT(SaveGameProgress)
public:
    void Awake() override;

    /// Hides the death panel and loads the loading scene as the only scene.
    void ResumeGame();
    /// The player died; nothing to keep, the done-marks already are the save.
    void OnGameOver() {}

private:
    /// The play screen's death panel goes away here; a no-op until the game-over window exists.
    void HideDeathPanel() {}
};
