#include "Core/RootController.h"

#include <string>

#include "Core/AudioController.h"
#include "Core/BrightnessSingelton.h"
#include "Core/EntryPointSceneCreator.h"
#include "Core/GameData.h"
#include "Core/GameSceneCreator.h"
#include "Core/LoadingSceneCreator.h"
#include "Core/MainMenuSceneCreator.h"
#include "Core/VibrateController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

void RootController::Awake() {
    // The stored settings take effect as each scene starts, not only once the options window
    // has been opened: the services apply them as they come up.
    AudioController::Instance();
    BrightnessSingelton::Instance();
    VibrateController::Instance();
    // An additively loaded scene is not active yet while it wakes, so a RootController in
    // the game scene sees the loading scene's name here.
    mg::Scene* active = mg::Engine::Current()->scenes().GetActiveScene();
    std::string name = active ? active->name() : "";
    std::unique_ptr<IControllerCreator> creator;
    if (name == GameData::SceneNaming::MAIN_MENU_SCENE)
        creator = std::make_unique<MainMenuSceneCreator>();
    else if (name == GameData::SceneNaming::LOADING_SCENE)
        creator = std::make_unique<LoadingSceneCreator>();
    else if (name == GameData::SceneNaming::GAME_SCENE)
        creator = std::make_unique<GameSceneCreator>();
    else if (name == GameData::SceneNaming::ENTRY_POINT)
        creator = std::make_unique<EntryPointSceneCreator>();

    if (creator)
        moduleControllers = creator->Execute();
    else
        mg::Log::Info("<color=red>No root module created for this scene!</color>");
    OnModuleAreReady.Invoke();
}
