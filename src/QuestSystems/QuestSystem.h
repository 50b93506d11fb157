#pragma once

#include <string>
#include <vector>

#include "Core/IQuestService.h"
#include "Core/LocalizatedText.h"
#include "Core/SceneSingelton.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

class Quest;
class PlayerController;
class MidChapterSaveStorage;
class PickUpComponent;
class InvolveComponent;
class HideComponent;
class EventTrigger;

/// The chapters in play order: picks the current one from the done-marks when the scene
/// starts, forwards the player's events to it, saves when it ends and starts the next.
class QuestSystem : public SceneSingelton<QuestSystem>, public IQuestService {
    MG_COMPONENT(QuestSystem)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    Quest* CurrentQuest() const { return _currentQuest.Get(); }
    /// 1 for "ChapterOne" ... 5 for "ChapterFive", 0 for anything else.
    int CurrentChapterNumber() const;
    /// The chapter `questId` is done: its key exists, whatever it holds.
    static bool QuestDone(const std::string& questId);
    /// Index in play order; 0 when `quest` is not one of them.
    int GetQuestIndex(const Quest* quest) const;

    void StartGame();
    void StartQuest(Quest* quest);
    /// The current chapter reported its end.
    void OnQuestDone();
    void GameDone();
    void SaveProgress();
    /// A restart of the whole game: every chapter's mark and "ShownChaperBtn" go.
    void ResetQuestsProgress() override;
    /// The hint button: second sight points at the current chapter's live targets.
    void UseSecondSight() override;
    std::string CurrentQuestId() const override;
    /// Hands the note to chapter One while it is the current chapter.
    void RemoveNote(mg::GameObject* note) override;

    void AddTaskText(const LocalizatedText* text);
    void DeleteTaskText(const LocalizatedText* text);

    void OnPickUp(PickUpComponent* pickUp);
    void OnInvolve(InvolveComponent* involve);
    void OnHide(HideComponent* hide);
    void OnEventTriggerEnter(EventTrigger* trigger);
    void OnEventTriggerExit(EventTrigger* trigger);

    void Subscribe(Quest* quest);
    void UnSubscribe(Quest* quest);

    mg::Event<> OnGameDone;
    MidChapterSaveStorage* SaveStorage() const { return _saveStorage.Get(); }

private:
    template <class F>
    void Forward(F&& f);
    /// The part of a chapter end that waits until the ended chapter's handler has returned.
    void FinishChapterChange();
    mg::Routine FinishChapterChangeNextFrame();
    mg::Routine ShowWinNextFrame();
    void ChapterChangeNotice();
    void DeleteProgressKeys();

    mg::Ref<PlayerController> _playerController;
    std::vector<mg::Ref<Quest>> _quests;
    mg::Ref<Quest> _currentQuest;
    mg::Ref<MidChapterSaveStorage> _saveStorage;
    mg::AudioClipHandle _doneChapter;
    LocalizatedText _questTargetText;
    bool _restart = true;

    // Player events being handed to a chapter right now; a chapter that ends inside one
    // is switched only after it has returned.
    int _dispatchDepth = 0;
    mg::Ref<Quest> _endedQuest;
    std::vector<mg::Subscription> _playerSubscriptions;
    std::vector<mg::Subscription> _questSubscriptions;
    mg::Subscription _enemyTriggerSubscription;
};
