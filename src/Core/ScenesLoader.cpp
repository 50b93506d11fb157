/*
 * Chains scene loads, unloads and loading-screen steps as nested callbacks, each step starting
 * when the one before reports completion. Without a screen the work goes straight to
 * SimpleSceneManager. The lambdas copy the shared pointer, which keeps the screen object alive
 * until its own scene is being unloaded.
 */
#include "Core/ScenesLoader.h"

#include "Core/SimpleSceneManager.h"

void ScenesLoader::LoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> screen,
                             Callback onLoaded) {
    if (!screen) {
        SimpleSceneManager::LoadAdditively(scene, [onLoaded] {
            if (onLoaded) onLoaded();
        });
        return;
    }
    SimpleSceneManager::LoadAdditively(screen->Scene(), [scene, screen, onLoaded] {
        screen->Shown([scene, screen, onLoaded] {
            SimpleSceneManager::LoadAdditively(scene, [screen, onLoaded] {
                // The caller is told before the screen starts to hide, so its setup begins while
                // the screen still covers the scene.
                if (onLoaded) onLoaded();
                screen->Hide([screen] { SimpleSceneManager::Unload(screen->Scene(), nullptr); });
            });
            // Has to follow LoadAdditively, which files the operation under the scene's name;
            // asked earlier, the lookup would return null.
            screen->AddProgress(SimpleSceneManager::GetLoadingAsyncOperation(scene));
        });
    });
}

void ScenesLoader::ReLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen> screen,
                               Callback onLoaded) {
    if (!screen) {
        SimpleSceneManager::Unload(scene, [scene, onLoaded] {
            // Started only from the unload callback, because LoadAdditively ignores a name that is
            // still loaded.
            SimpleSceneManager::LoadAdditively(scene, [onLoaded] {
                if (onLoaded) onLoaded();
            });
        });
        return;
    }
    SimpleSceneManager::LoadAdditively(screen->Scene(), [scene, screen, onLoaded] {
        screen->Shown([scene, screen, onLoaded] {
            SimpleSceneManager::Unload(scene, [scene, screen, onLoaded] {
                SimpleSceneManager::LoadAdditively(scene, [screen, onLoaded] {
                    if (onLoaded) onLoaded();
                    screen->Hide([screen] { SimpleSceneManager::Unload(screen->Scene(), nullptr); });
                });
            });
            // Nothing is loading yet at this point; the screen gets no operation to follow.
            screen->AddProgress(SimpleSceneManager::GetLoadingAsyncOperation(scene));
        });
    });
}

// The screen is ignored here: unloading shows none.
void ScenesLoader::UnLoadScene(const std::string& scene, std::shared_ptr<ILoadingScreen>, Callback onLoaded) {
    SimpleSceneManager::Unload(scene, [onLoaded] {
        if (onLoaded) onLoaded();
    });
}
