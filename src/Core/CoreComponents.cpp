/*
 * Makes the application frame's component types known to the registry passed in and hooks up the
 * clearing of static state for a new engine. The types are registered on every call, the reset
 * hook only on the first.
 */
#include "Core/CoreComponents.h"

#include "Core/ApplicationStartPoint.h"
#include "Core/AudioController.h"
#include "Core/BrightnessSingelton.h"
#include "Core/FadeAnimation.h"
#include "Core/FadeCanvas.h"
#include "Core/FadeImage.h"
#include "Core/HeartbeatPulse.h"
#include "Core/InOutAnimatedObject.h"
#include "Core/LoadingController.h"
#include "Core/LodingScreenUIController.h"
#include "Core/RootController.h"
#include "Core/SceneNameSaver.h"
#include "Core/ScenesService.h"
#include "Core/SimpleSceneManager.h"
#include "Core/SoundCaption.h"
#include "Core/UIClickAudio.h"
#include "Core/VibrateController.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterCoreComponents(mg::ComponentRegistry& r) {
    r.Register<ApplicationStartPoint>();
    r.Register<RootController>();
    r.Register<FadeCanvas>();
    r.Register<FadeImage>();
    r.Register<FadeAnimation>();
    r.Register<LodingScreenUIController>();
    r.Register<LoadingController>();
    r.Register<SceneNameSaver>();
    r.Register<InOutAnimatedObject>();
    r.Register<AudioController>();
    r.Register<BrightnessSingelton>();
    r.Register<VibrateController>();
    r.Register<UIClickAudio>();
    r.Register<SoundCaption>();
    r.Register<HeartbeatPulse>();
    // A static's initializer runs once per process; without it, each further call would add
    // another copy of the same reset.
    static const bool resets = [] {
        mg::Engine::RegisterStaticReset([] {
            // Statics outlive an engine, so entries left from the previous one would otherwise
            // still be listed in the next.
            RootController::moduleControllers.clear();
            SimpleSceneManager::ResetForNewEngine();
            ScenesService::ResetForNewEngine();
        });
        return true;
    }();
    (void)resets;
}
