#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/LocalizatedText.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

class PickUpComponent;
class InvolveComponent;
class InvolveDoor;
class HideComponent;
class EventTrigger;

/// One chapter: its quest parts, its task lines and its reactions to what the player does.
/// The sequencer forwards the player's events while it is current.
class Quest : public mg::Component {
public:
    using Clock = std::chrono::system_clock;
    /// A list of objects the hint points at; shared, so a chapter's later removals show.
    using FindList = std::vector<mg::Ref<mg::GameObject>>;

    void Visit(mg::FieldVisitor& v) override;

    mg::Event<const LocalizatedText*> OnAddTaskText;
    mg::Event<const LocalizatedText*> OnDeleteTaskText;
    mg::Event<> OnQuestDone;

    /// Prepares a chapter that is not done yet when the scene loads.
    virtual void Init() {}
    /// Runs when the chapter becomes the current one.
    virtual void Starting() {}
    /// Puts the world into its state after this chapter, which is already done.
    virtual void EndQuest() {}
    virtual void ResetUnitPositions() {}
    /// Shuts every open door of `_closingDoors`.
    virtual void CloseDoors();
    /// Adds every task line of the chapter, in order.
    virtual void AddTasks();
    virtual void OnPickUp(PickUpComponent* /*pickUp*/) {}
    virtual void OnInvolve(InvolveComponent* /*involve*/) {}
    virtual void OnHide(HideComponent* /*hide*/) {}
    virtual void OnEventTriggerEnter(EventTrigger* /*trigger*/) {}
    virtual void OnEventTriggerExit(EventTrigger* /*trigger*/) {}
    virtual void AddTaskText(const LocalizatedText* text);
    virtual void DeleteTaskText(const LocalizatedText* text);
    /// An instance of the template object `templateName` under `parent` at its origin; null
    /// (and a log line) when it cannot be made.
    virtual mg::GameObject* Spawn(const std::string& templateName, mg::Transform* parent);
    virtual void QuestDone();
    /// The chapter-completion fear ward.
    virtual void AccruedFearWards() {}

    /// Every object below `parent` at all depths, depth first, without `parent` itself.
    static std::vector<mg::Ref<mg::GameObject>> getEnemyPoints(mg::GameObject* parent);
    /// The hint points at `object` alone from now on.
    void SetFindObject(mg::GameObject* object);
    /// The hint points at `list` itself: later changes to it change the hint.
    void SetFindObject(std::shared_ptr<FindList> list);

    const LocalizatedText& QuestName() const { return _questName; }
    const std::string& ID() const { return _id; }
    const std::shared_ptr<FindList>& CurrentFindingObjs() const { return _currentFindingObjs; }
    Clock::time_point StartTimeChapter{};

protected:
    /// Runs `callback` once after `seconds` of game time.
    void Delay(float seconds, std::function<void()> callback);
    const LocalizatedText* TaskText(size_t index) const;
    /// The play mode is Ghost: no wards, ghost-form marks, the Maulgrim stays deaf.
    static bool GhostMode();

    // The analytics marks of a chapter's steps.
    static void BeginStep(const std::string& id);
    static void TimeMark(const std::string& id);
    static void TimeMark();
    static void StartMark();
    static void FinishMark();
    static void LevelStartMark();
    /// The level start in its difficulty form, sent so in every play mode.
    static void DifficultyLevelStartMark();
    static void LevelCompleteMark();
    /// Time mark, begin step `id`, start mark, level-complete mark.
    static void AdvanceTo(const std::string& id);

    LocalizatedText _questName;
    std::string _id;
    std::shared_ptr<FindList> _currentFindingObjs;
    std::vector<mg::Ref<InvolveDoor>> _closingDoors;
    std::vector<LocalizatedText> _taskTexts;
    mg::Ref<mg::GameObject> _enemyDefauldPointParent;

private:
    void FindObjectsChanged();
};
