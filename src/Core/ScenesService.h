/*
 * Offers static calls only, so game code needs neither an instance nor knowledge of the loader
 * behind them. Init may install another loader, and ResetForNewEngine puts a fresh default one
 * back.
 */
#pragma once

#include <memory>

#include "Core/IScenesLoader.h"

/// The scene-loading entry point for game code.
class ScenesService {
public:
    static void Init(std::shared_ptr<IScenesLoader> scenesLoader);
    static void LoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                          IScenesLoader::Callback onLoaded);
    static void ReLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                            IScenesLoader::Callback onLoaded);
    static void UnLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                            IScenesLoader::Callback onLoaded);
    static void ResetForNewEngine();

private:
    // Returns the slot itself, so assigning to the result replaces the loader.
    static std::shared_ptr<IScenesLoader>& Loader();
};
