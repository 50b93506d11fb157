/*
 * Fills the one shared component registry, the platform's types first and then the game's, module
 * by module. Modules bring their types through their own register functions, while PlayerData,
 * Localization and EnemyBehaviourController are registered here directly.
 */
#include "App/GameComponents.h"

#include "Core/CoreComponents.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/Localization.h"
#include "Enemy/EnemyComponents.h"
#include "FearWards/FearWardsComponents.h"
#include "Menu/LocalizationComponents.h"
#include "Menu/MenuComponents.h"
#include "Platform/PlatformComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Player/PlayerComponents.h"
#include "QuestSystems/QuestComponents.h"
#include "Storage/PlayerData.h"
#include "Storage/StorageComponents.h"
#include "UI/UIComponents.h"
#include "World/WorldComponents.h"

// A new component type has to be reached from here, through its module's function or a line of its
// own, before scene data names it.
void RegisterAllComponents() {
    auto& r = mg::ComponentRegistry::Instance();
    mg::RegisterPlatformComponents(r);
    RegisterCoreComponents(r);
    r.Register<PlayerData>();
    RegisterStorageComponents(r);
    r.Register<Localization>();
    RegisterLocalizationComponents(r);
    r.Register<EnemyBehaviourController>();
    RegisterEnemyComponents(r);
    RegisterPlayerComponents(r);
    RegisterWorldComponents(r);
    RegisterUIComponents(r);
    RegisterQuestComponents(r);
    RegisterFearWardsComponents(r);
    RegisterMenuComponents(r);
}
