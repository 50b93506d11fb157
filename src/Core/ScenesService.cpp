/*
 * Forwards scene requests to one shared loader that can be swapped at run time. Callbacks are
 * wrapped on the way, so a loader receives a callable one even when the caller passed null.
 */
#include "Core/ScenesService.h"

#include "Core/ScenesLoader.h"

std::shared_ptr<IScenesLoader>& ScenesService::Loader() {
    // Built on first use, so any call works without Init. The pointer is returned by reference,
    // which lets Init and ResetForNewEngine replace it in place.
    static std::shared_ptr<IScenesLoader> _scenesLoader = std::make_shared<ScenesLoader>();
    return _scenesLoader;
}

void ScenesService::Init(std::shared_ptr<IScenesLoader> scenesLoader) {
    // A null loader is ignored and the current one stays.
    if (scenesLoader) Loader() = std::move(scenesLoader);
}

void ScenesService::ResetForNewEngine() {
    Loader() = std::make_shared<ScenesLoader>();
}

void ScenesService::LoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> screen,
                              IScenesLoader::Callback onLoaded) {
    Loader()->LoadScene(scene, std::move(screen), [onLoaded] {
        if (onLoaded) onLoaded();
    });
}

void ScenesService::ReLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> screen,
                                IScenesLoader::Callback onLoaded) {
    Loader()->ReLoadScene(scene, std::move(screen), [onLoaded] {
        if (onLoaded) onLoaded();
    });
}

void ScenesService::UnLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> screen,
                                IScenesLoader::Callback onLoaded) {
    Loader()->UnLoadScene(scene, std::move(screen), [onLoaded] {
        if (onLoaded) onLoaded();
    });
}
