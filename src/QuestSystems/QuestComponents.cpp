/*
 * Makes the quest sequencer, three chapters and the scripted-action, story and tutorial
 * controllers known to the component registry it is given, with one Register call for each type.
 */
#include "QuestSystems/QuestComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "QuestSystems/ChapterOne.h"
#include "QuestSystems/ChapterThree.h"
#include "QuestSystems/ChapterTwo.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/QuestSystem.h"
#include "QuestSystems/StoryController.h"
#include "QuestSystems/TutorialController.h"

void RegisterQuestComponents(mg::ComponentRegistry& r) {
    r.Register<QuestSystem>();
    r.Register<ChapterOne>();
    r.Register<ChapterThree>();
    r.Register<ChapterTwo>();
    r.Register<GameActions>();
    r.Register<StoryController>();
    r.Register<TutorialController>();
}
