/*
 * Holds the tools the chapters share: task lines, doors to shut, spawning, enemy routes, the
 * objects to find and analytics marks. Task changes and completion go out as events, while the
 * find list is pushed straight to SecondSight whenever it is set. The analytics marks all read the
 * current step's id and start time from one shared service, so BeginStep has to run before the
 * marks that describe a step.
 */
#include "QuestSystems/Quest.h"

#include "Analytics/AnalyticHelperService.h"
#include "Analytics/AnalyticSaver.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/MonoHelper.h"
#include "Enemy/SecondSight.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Files/Files.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Storage/SaveManagementHelper.h"
#include "World/InvolveDoor.h"

void Quest::Visit(mg::FieldVisitor& v) {
    v("_questName", _questName);
    v("_id", _id);
    v("_closingDoors", _closingDoors);
    v("_taskTexts", _taskTexts);
    v("_enemyDefauldPointParent", _enemyDefauldPointParent);
}

void Quest::CloseDoors() {
    for (auto& ref : _closingDoors)
        if (auto* door = ref.Get(); door && door->IsOpened()) door->CloseDoor();
}

void Quest::AddTasks() {
    for (const auto& text : _taskTexts)
        AddTaskText(&text);
}

void Quest::AddTaskText(const LocalizatedText* text) {
    OnAddTaskText.Invoke(text);
}

void Quest::DeleteTaskText(const LocalizatedText* text) {
    OnDeleteTaskText.Invoke(text);
}

const LocalizatedText* Quest::TaskText(size_t index) const {
    // With two task lines, indexes 0 and 1 are valid; index 2 is logged and gives null, which
    // callers must expect.
    if (index < _taskTexts.size()) return &_taskTexts[index];
    mg::Log::Error("Quest " + _id + " has no task line " + std::to_string(index));
    return nullptr;
}

mg::GameObject* Quest::Spawn(const std::string& templateName, mg::Transform* parent) {
    std::string error;
    mg::SceneLoader loader(mg::Files::ContentPath());
    mg::GameObject* made = loader.Instantiate(templateName, *gameObject().scene(), error);
    if (!made) {
        mg::Log::Error("Cannot spawn '" + templateName + "': " + error);
        return nullptr;
    }
    auto& t = made->transform();
    // The local pose is reset after parenting, so the object sits exactly on its parent, whatever
    // position and rotation the template carried.
    t.SetParent(parent, false);
    t.SetLocalPosition(mg::Vector3(0.f));
    t.SetLocalRotation(mg::Math::Identity());
    return made;
}

void Quest::QuestDone() {
    OnQuestDone.Invoke();
}

std::vector<mg::Ref<mg::GameObject>> Quest::getEnemyPoints(mg::GameObject* parent) {
    std::vector<mg::Ref<mg::GameObject>> points;
    if (!parent) return points;
    // Children go on the stack in reverse so the first is popped first, giving hierarchy order.
    // With children A and B, and A1 under A, the stack starts as B, A; popping A adds A1, and the
    // result is A, A1, B. The parent itself is left out.
    std::vector<mg::Transform*> stack(parent->transform().children().rbegin(),
                                      parent->transform().children().rend());
    while (!stack.empty()) {
        mg::Transform* t = stack.back();
        stack.pop_back();
        points.emplace_back(&t->gameObject());
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    return points;
}

void Quest::SetFindObject(mg::GameObject* object) {
    _currentFindingObjs = std::make_shared<FindList>();
    // A null object leaves an empty list, which clears what SecondSight can find.
    if (object) _currentFindingObjs->emplace_back(object);
    FindObjectsChanged();
}

void Quest::SetFindObject(std::shared_ptr<FindList> list) {
    // The list is shared with the caller, so later edits to it reach SecondSight only through
    // another FindObjectsChanged.
    _currentFindingObjs = std::move(list);
    FindObjectsChanged();
}

void Quest::FindObjectsChanged() {
    auto* sight = SecondSight::Instance();
    if (!sight) return;
    std::vector<mg::GameObject*> objects;
    if (_currentFindingObjs)
        for (auto& ref : *_currentFindingObjs)
            if (auto* go = ref.Get()) objects.push_back(go);
    sight->AvalibleFindObjects(objects);
}

void Quest::Delay(float seconds, std::function<void()> callback) {
    StartRoutine(MonoHelper::Delay(std::move(callback), seconds));
}

// ---------------------------------------------------------------- analytics

namespace {

std::string D() {
    return AnalyticSaver::DifficultyNumber(ComplexityController::Complexity());
}

std::string C() {
    return AnalyticSaver::ChapterNumberText(SaveManagementHelper::CurrentChapter());
}

const std::string& Q() {
    return AnalyticHelperService::CurrentQuestId();
}

}  // namespace

bool Quest::GhostMode() {
    return EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Ghost;
}

void Quest::BeginStep(const std::string& id) {
    AnalyticHelperService::SetQuestInfo(id, AnalyticHelperService::Now());
}

void Quest::TimeMark(const std::string& id) {
    // The id may name another step, but the seconds are still counted from the start of the
    // current one.
    AnalyticSaver::SetTimeCompleteQuestEvent(D(), C(), id, AnalyticHelperService::SecondsSinceQuestStart());
}

void Quest::TimeMark() {
    TimeMark(Q());
}

void Quest::StartMark() {
    AnalyticSaver::SetQuestDifficultyStartEvent(D(), C(), Q());
}

void Quest::FinishMark() {
    AnalyticSaver::SetQuestDifficultyFinishEvent(D(), C(), Q());
}

void Quest::LevelStartMark() {
    // Ghost mode has its own events, which carry no difficulty number.
    if (GhostMode())
        AnalyticSaver::SetStartGhostModeEvent(C(), Q());
    else
        AnalyticSaver::SetStartDifficultyLevelEvent(D(), C(), Q());
}

void Quest::DifficultyLevelStartMark() {
    // Sends the difficulty event in ghost mode too, unlike LevelStartMark.
    AnalyticSaver::SetStartDifficultyLevelEvent(D(), C(), Q());
}

void Quest::LevelCompleteMark() {
    const int seconds = AnalyticHelperService::SecondsSinceQuestStart();
    if (GhostMode())
        AnalyticSaver::SetCompletedGhostModeEvent(C(), Q(), seconds);
    else
        AnalyticSaver::SetCompletedDifficultyLevelEvent(D(), C(), Q(), seconds);
}

void Quest::AdvanceTo(const std::string& id) {
    // The old step's time must be taken before BeginStep replaces the id and start time. If step A
    // has run for 40 seconds, AdvanceTo("B") records 40 for A, and StartMark then names B.
    TimeMark();
    BeginStep(id);
    StartMark();
    LevelCompleteMark();
}
