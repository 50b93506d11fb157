#pragma once

#include "Core/SceneSingelton.h"
#include "Platform/Core/Event.h"

/// The game scene's way back after a death: the scene is built anew and starts at the first
/// chapter that is not done.
class SaveGameProgress : public SceneSingelton<SaveGameProgress> {
    MG_COMPONENT(SaveGameProgress)
public:
    /// Asks the interface to put the death panel away; the hub listens. Storage knows nothing
    /// of windows.
    static inline mg::Event<> OnHideDeathPanel;

    void Awake() override;

    /// Hides the death panel and loads the loading scene as the only scene.
    void ResumeGame();
    /// The player died. Nothing is written: the chapters' done-marks already are the save, and
    /// the chapter in progress starts over anyway.
    void OnGameOver();

private:
    void HideDeathPanel();
};
