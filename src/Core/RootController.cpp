#include "Core/RootController.h"

#include <string>

#include "Core/EntryPointSceneCreator.h"
#include "Core/GameData.h"
#include "Core/GameSceneCreator.h"
#include "Core/LoadingSceneCreator.h"
#include "Core/MainMenuSceneCreator.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

void RootController::Awake() {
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
