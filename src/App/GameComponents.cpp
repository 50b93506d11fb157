#include "App/GameComponents.h"

#include "Core/CoreComponents.h"
#include "Enemy/EnemyBehaviourController.h"
#include "Menu/Localization.h"
#include "Menu/StartGameButton.h"
#include "Platform/PlatformComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Storage/PlayerData.h"

void RegisterAllComponents() {
    auto& r = mg::ComponentRegistry::Instance();
    mg::RegisterPlatformComponents(r);
    RegisterCoreComponents(r);
    r.Register<PlayerData>();
    r.Register<Localization>();
    r.Register<StartGameButton>();
    r.Register<EnemyBehaviourController>();
}
