#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Core/AsyncOperation.h"

/// Pending additive loads and unloads by scene name, each with its completion callback.
class SimpleSceneManager {
public:
    using Callback = std::function<void()>;

    /// A second request for a name still pending is ignored, and so is a request for a
    /// scene that is already loaded (the game scene must never exist twice).
    static void LoadAdditively(const std::string& name, Callback callback);
    /// A second unload of a name still pending is refused with an error.
    static void Unload(const std::string& name, Callback callback);
    static float GetLoadingProgress(const std::string& name);
    static std::shared_ptr<mg::AsyncOperation> GetLoadingAsyncOperation(const std::string& name);
    static bool IsLoadPending(const std::string& name);

    static void ResetForNewEngine();

private:
    static void EnsureSubscribed();
};
