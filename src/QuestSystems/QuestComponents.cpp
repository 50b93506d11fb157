#include "QuestSystems/QuestComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"

void RegisterQuestComponents(mg::ComponentRegistry& r) {
    r.Register<QuestSystem>();
    r.Register<GameActions>();
}
