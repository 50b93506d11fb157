/*
 * Declares loading, reloading and unloading a scene by name. Each call takes a shared loading
 * screen and a callback, so an implementation can keep the screen alive while its work runs.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Core/ILoadingScreen.h"

class IScenesLoader {
public:
    using Callback = std::function<void()>;
    /* Lets an implementation be destroyed through a pointer to this interface. */
    virtual ~IScenesLoader() = default;
    virtual void LoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                           Callback onLoaded) = 0;
    virtual void ReLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                             Callback onLoaded) = 0;
    virtual void UnLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> loadingScreen,
                             Callback onLoaded) = 0;
};
