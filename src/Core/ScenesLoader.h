/*
 * Declares the default loader that ScenesService installs. It keeps no state of its own, as
 * pending requests live in SimpleSceneManager, and a null loading screen selects the direct path
 * without one.
 */
#pragma once

#include "Core/IScenesLoader.h"

/// Loads scenes additively, optionally behind a loading screen.
class ScenesLoader : public IScenesLoader {
public:
    void LoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                   Callback onLoaded) override;
    void ReLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                     Callback onLoaded) override;
    void UnLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                     Callback onLoaded) override;
};
