#pragma once

#include <memory>

#include "Core/ILoadingScreen.h"
#include "Platform/Core/Ref.h"

class LodingScreenUIController;

/// Shows the loading view and, once it is up, loads the game scene behind it.
class LoadingScreen : public ILoadingScreen, public std::enable_shared_from_this<LoadingScreen> {
public:
    /// Use Create: the screen's callbacks must be able to outlive the caller's frame.
    static std::shared_ptr<LoadingScreen> Create();
    LoadingScreen() = default;

    std::string Scene() const override;
    void Shown(Callback callback) override;
    void Hide(Callback callback) override;
    void AddProgress(std::shared_ptr<mg::AsyncOperation> operation) override;
    bool inited() const { return _inited; }
    std::shared_ptr<mg::AsyncOperation> loadingProcess;

private:
    bool Init();
    void LoadGame();

    mg::Ref<LodingScreenUIController> _uiController;
    bool _inited = false;
};
