#include "QuestSystems/QuestComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "QuestSystems/ChapterFourth.h"
#include "QuestSystems/ChapterOne.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/StoryController.h"
#include "QuestSystems/TutorialController.h"

void RegisterQuestComponents(mg::ComponentRegistry& r) {
    r.Register<QuestSystem>();
    r.Register<ChapterOne>();
    r.Register<ChapterFourth>();
    r.Register<GameActions>();
    r.Register<StoryController>();
    r.Register<TutorialController>();
}
