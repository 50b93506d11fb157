/*
 * Runs the chapters one after another. At scene start the done-marks in the preferences decide
 * which chapters are only put into their finished state and which one becomes current; from then
 * on player events, and enemy entries into trigger volumes, reach that chapter through Forward. A
 * chapter's end is handled in two halves: OnQuestDone saves, silences the ended chapter and parks
 * it in `_endedQuest`; FinishChapterChange starts the successor once the outermost event has
 * returned, or a frame later when no event was being handed over. Between the halves
 * `_currentQuest` is null, so events arriving then are dropped.
 */
#include "QuestSystems/QuestSystem.h"

#include <algorithm>

#include "Analytics/AnalyticHelperService.h"
#include "Core/ComplexityController.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/GameServices.h"
#include "Enemy/SecondSight.h"
#include "FearWards/FearWardsData.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Player/EventTrigger.h"
#include "Player/PlayerController.h"
#include "QuestSystems/ChapterOne.h"
#include "QuestSystems/GameActions.h"
#include "QuestSystems/Quest.h"
#include "Storage/MidChapterSaveStorage.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/UIController.h"

void QuestSystem::Visit(mg::FieldVisitor& v) {
    v("_playerController", _playerController);
    v("_quests", _quests);
    v("_doneChapter", _doneChapter);
    v("_questTargetText", _questTargetText);
    v.State("_restart", _restart);
}

void QuestSystem::Awake() {
    InitSingelton();
    GameServices::Quests().Register(*this);
    // The enemy's entries into enemy-tracking volumes reach the chapter like the player's.
    _enemyTriggerSubscription =
        EventTrigger::OnEnemyEnter().Subscribe([this](EventTrigger* t) { OnEventTriggerEnter(t); });
    _saveStorage.Reset(gameObject().GetComponent<MidChapterSaveStorage>());
    auto* player = _playerController.Get();
    // Without a player only the player's events are missing: the service registration, the enemy
    // subscription and the save storage are already in place.
    if (!player) {
        mg::Log::Error("Quest system has no player to listen to");
        return;
    }
    _playerSubscriptions.push_back(
        player->OnInvolve.Subscribe([this](InvolveComponent* c) { OnInvolve(c); }));
    _playerSubscriptions.push_back(player->OnPickUp.Subscribe([this](PickUpComponent* c) { OnPickUp(c); }));
    _playerSubscriptions.push_back(player->OnHide.Subscribe([this](HideComponent* c) { OnHide(c); }));
    _playerSubscriptions.push_back(
        player->OnEventTriggerEnter.Subscribe([this](EventTrigger* t) { OnEventTriggerEnter(t); }));
    _playerSubscriptions.push_back(
        player->OnEventTriggerExit.Subscribe([this](EventTrigger* t) { OnEventTriggerExit(t); }));
}

void QuestSystem::Start() {
    StartGame();
}

void QuestSystem::OnDestroy() {
    GameServices::Quests().Clear(*this);
    // The handlers capture `this`, so their subscriptions are given up together with the
    // component.
    _enemyTriggerSubscription = {};
    _playerSubscriptions.clear();
    _questSubscriptions.clear();
}

// Goes by the chapter's ID and the fixed key table, not by its place in `_quests`: an ID equal to
// `keys[2]` gives 3. Between two chapters there is no current one and the result is 0.
int QuestSystem::CurrentChapterNumber() const {
    auto* quest = _currentQuest.Get();
    if (!quest) return 0;
    const auto& keys = SaveManagementHelper::kChapterKeys;
    for (size_t i = 0; i < keys.size(); ++i)
        if (quest->ID() == keys[i]) return static_cast<int>(i) + 1;
    return 0;
}

std::string QuestSystem::CurrentQuestId() const {
    auto* quest = _currentQuest.Get();
    return quest ? quest->ID() : std::string();
}

bool QuestSystem::QuestDone(const std::string& questId) {
    return mg::Preferences::HasKey(questId);
}

// The result 0 stands for the first chapter as well as for null or an unlisted one, so a caller
// cannot tell these apart.
int QuestSystem::GetQuestIndex(const Quest* quest) const {
    for (size_t i = 0; i < _quests.size(); ++i)
        if (quest && _quests[i].Get() == quest) return static_cast<int>(i);
    return 0;
}

void QuestSystem::StartGame() {
    // Killed between the last chapter's mark and the end-of-game clean-up: finish that
    // clean-up now, so this run starts over at chapter One instead of with nothing to play.
    FearWardsData::FinishInterruptedGrant();
    const auto& keys = SaveManagementHelper::kChapterKeys;
    const bool finishedRun =
        std::all_of(keys.begin(), keys.end(), [](const char* key) { return QuestDone(key); });
    if (finishedRun) {
        mg::Log::Warning("Every chapter is marked done; finishing the last run's end");
        // Deletes the marks that the loop below reads, so it has to run first. `finishedRun` keeps
        // the answer for the win window at the end, when the marks can no longer give it.
        GameDone();
    }

    // Done chapters get EndQuest, the others Init, including those that come after the current
    // one. With five chapters and marks on the first two, EndQuest runs for 0 and 1, Init for 2, 3
    // and 4, and 2 becomes current because it is the first to find `_currentQuest` empty.
    for (auto& ref : _quests) {
        auto* quest = ref.Get();
        if (!quest) continue;
        if (QuestDone(quest->ID())) {
            quest->EndQuest();
            continue;
        }
        quest->Init();
        if (!_currentQuest) _currentQuest.Reset(quest);
    }

    if (auto* actions = GameActions::Instance(); actions && _currentQuest) {
        // Position in play order counted from 0, so 4 is the fifth chapter. CurrentChapterNumber
        // counts from 1 instead.
        const int index = GetQuestIndex(_currentQuest.Get());
        if (index == 0)
            actions->UnsleepPlayerFirstRoom(true);
        else if (index == 4)
            actions->UnsleepPlayerSecondRoom();
        else
            actions->UnsleepMainHole();
    }
    // Numbers 1 to 3 get the shared target line, 4 and 5 do not; 0, for no current chapter or an
    // unknown ID, passes the test too.
    if (CurrentChapterNumber() < 4) AddTaskText(&_questTargetText);
    StartQuest(_currentQuest.Get());
    // Cleared only after StartQuest, which reads it to choose the title delay.
    _restart = false;
    // That run ended before its win window came up: the player chooses the next run there.
    // A frame later, once the window has started and hidden itself.
    if (finishedRun) StartRoutine(ShowWinNextFrame());
}

mg::Routine QuestSystem::ShowWinNextFrame() {
    co_await mg::NextFrame();
    if (auto* ui = UIController::Instance()) ui->ShownGameWin();
}

void QuestSystem::StartQuest(Quest* quest) {
    if (!_currentQuest || !quest) return;
    // One reading of the clock serves the chapter and both analytics calls, so all of them hold
    // the same start time.
    const auto now = AnalyticHelperService::Now();
    quest->StartTimeChapter = now;
    AnalyticHelperService::SetStartTimeChapter(now);
    AnalyticHelperService::SetQuestInfo(AnalyticHelperService::CurrentQuestId(), now);

    // Subscribed before Starting, so task lines the chapter adds there, or an end it reports
    // there, already arrive here.
    Subscribe(quest);
    quest->Starting();

    float delay = 0.1f;
    // The first chapter started in this scene shows its title later: 6 for index 0, 3 for index 4,
    // 1 for the rest. A chapter that follows another during play keeps 0.1.
    if (_restart) {
        const int index = GetQuestIndex(_currentQuest.Get());
        delay = index == 0 ? 6.f : index == 4 ? 3.f : 1.f;
    }
    if (auto* ui = UIController::Instance()) ui->ShownMassage(quest->QuestName().ToString(), delay);
}

void QuestSystem::OnQuestDone() {
    Quest* ended = _currentQuest.Get();
    // Ignores a repeated report: after the first one `_currentQuest` stays null until the
    // successor starts.
    if (!ended || _endedQuest) return;

    if (_doneChapter)
        if (auto* source = gameObject().GetComponent<mg::AudioSource>()) source->PlayOneShot(_doneChapter);
    // Other modes write no mark, so an end reached in them does not advance the stored progress.
    // SaveProgress reads `_currentQuest` and therefore has to come before the reset below.
    if (EnemyBehaviourController::CurrentMode() == MaulgrimBehaviourEnum::Normal) SaveProgress();
    if (auto* ui = UIController::Instance()) ui->DeleteTaskTexts();
    if (CurrentChapterNumber() < 4) AddTaskText(&_questTargetText);

    // The ended chapter is stopped for good before anything of the next one starts: no more
    // events, task lines, delays or pointers from it.
    UnSubscribe(ended);
    ended->StopAllRoutines();
    if (auto* sight = SecondSight::Instance()) sight->DisableOutlining();
    _currentQuest.Reset();
    _endedQuest.Reset(ended);

    // Index plus one is the successor's place: with five chapters, index 3 gives 4 and play goes
    // on, index 4 gives 5 and the run ends.
    if (GetQuestIndex(ended) + 1 >= static_cast<int>(_quests.size())) {
        // The last chapter: the run's marks go in the same step that wrote the last one.
        _endedQuest.Reset();
        mg::Log::Info("All quests done!");
        GameDone();
        return;
    }
    // The next chapter starts once the ended chapter's handler has returned, so nothing it
    // does after reporting its end can touch the next chapter.
    if (_dispatchDepth == 0) StartRoutine(FinishChapterChangeNextFrame());
}

// Forward calls this after each outermost event, so it must do nothing unless a chapter has ended.
void QuestSystem::FinishChapterChange() {
    Quest* ended = _endedQuest.Get();
    if (!ended) return;
    // Cleared before StartQuest, because OnQuestDone ignores reports while it is set and the next
    // chapter may report its end from within Starting.
    _endedQuest.Reset();
    // Delays it started after reporting its end die with it too.
    ended->StopAllRoutines();
    const int next = GetQuestIndex(ended) + 1;
    if (next >= static_cast<int>(_quests.size()) || !_quests[next]) return;
    _currentQuest = _quests[next];
    StartQuest(_currentQuest.Get());
    ChapterChangeNotice();
}

mg::Routine QuestSystem::FinishChapterChangeNextFrame() {
    co_await mg::NextFrame();
    FinishChapterChange();
}

void QuestSystem::ChapterChangeNotice() {
    auto* ui = UIController::Instance();
    if (!ui) return;
    ui->ShownSaveIndecator(true, 3.f);
    ui->ShownTaskManager();
}

// Writes the done-mark under the chapter's ID, the difficulty to continue with, and a mark for
// this chapter at this difficulty. The last key is joined from its parts: ID "ChapterTwo" at a
// difficulty named X gives "ReachedChapterTwoX". DeleteProgressKeys and ResetQuestsProgress do not
// touch that one, so it outlasts the run.
void QuestSystem::SaveProgress() {
    auto* quest = _currentQuest.Get();
    if (!quest) return;
    const std::string quality(mg::EnumName(ComplexityController::Complexity()));
    mg::Preferences::SetString(quest->ID(), "Done");
    mg::Preferences::SetString(SaveManagementHelper::kContinueQuality, quality);
    mg::Preferences::SetString("Reached" + quest->ID() + quality, "Yes");
}

// Works from the fixed key table, while ResetQuestsProgress asks the chapters listed in the scene
// for their IDs.
void QuestSystem::DeleteProgressKeys() {
    for (const char* key : SaveManagementHelper::kChapterKeys)
        mg::Preferences::DeleteKey(key);
    mg::Preferences::DeleteKey(SaveManagementHelper::kShownChaperBtn);
}

// Listeners are told last, when the chapter marks are gone and the difficulty returned by
// UnlockComplexity is already set for the next run.
void QuestSystem::GameDone() {
    const GameQuality next = ComplexityController::UnlockComplexity();
    DeleteProgressKeys();
    ComplexityController::SetComplexity(next);
    OnGameDone.Invoke();
}

void QuestSystem::ResetQuestsProgress() {
    for (auto& ref : _quests)
        if (auto* quest = ref.Get()) mg::Preferences::DeleteKey(quest->ID());
    mg::Preferences::DeleteKey(SaveManagementHelper::kShownChaperBtn);
}

void QuestSystem::UseSecondSight() {
    auto* quest = _currentQuest.Get();
    auto* sight = SecondSight::Instance();
    if (!quest || !sight || !quest->CurrentFindingObjs()) return;
    std::vector<mg::GameObject*> objects;
    // The list is read at the moment of the call, so removals the chapter has made since then
    // count. References whose object is gone are left out.
    for (auto& ref : *quest->CurrentFindingObjs())
        if (auto* go = ref.Get()) objects.push_back(go);
    sight->AddOutlineObj(objects);
}

void QuestSystem::RemoveNote(mg::GameObject* note) {
    // Only the current chapter may move the hint; chapter One's list means nothing later.
    if (auto* one = dynamic_cast<ChapterOne*>(_currentQuest.Get())) one->RemoveNote(note);
}

void QuestSystem::AddTaskText(const LocalizatedText* text) {
    if (auto* ui = UIController::Instance()) ui->AddTaskText(text);
}

void QuestSystem::DeleteTaskText(const LocalizatedText* text) {
    if (auto* ui = UIController::Instance()) ui->DeleteTaskText(text);
}

// Counts nesting, because a chapter's handler can set off another event before it returns. With
// one event inside another the depth reaches 2; the inner return brings it to 1 and changes
// nothing, the outer one brings it to 0 and lets a waiting chapter change go ahead.
template <class F>
void QuestSystem::Forward(F&& f) {
    auto* quest = _currentQuest.Get();
    if (!quest) return;
    ++_dispatchDepth;
    f(*quest);
    --_dispatchDepth;
    if (_dispatchDepth == 0) FinishChapterChange();
}

void QuestSystem::OnPickUp(PickUpComponent* pickUp) {
    Forward([pickUp](Quest& q) { q.OnPickUp(pickUp); });
}
void QuestSystem::OnInvolve(InvolveComponent* involve) {
    Forward([involve](Quest& q) { q.OnInvolve(involve); });
}
void QuestSystem::OnHide(HideComponent* hide) {
    Forward([hide](Quest& q) { q.OnHide(hide); });
}
void QuestSystem::OnEventTriggerEnter(EventTrigger* trigger) {
    Forward([trigger](Quest& q) { q.OnEventTriggerEnter(trigger); });
}
void QuestSystem::OnEventTriggerExit(EventTrigger* trigger) {
    Forward([trigger](Quest& q) { q.OnEventTriggerExit(trigger); });
}

void QuestSystem::Subscribe(Quest* quest) {
    if (!quest) return;
    // Dropping the old handles first keeps the sequencer listening to one chapter at a time.
    _questSubscriptions.clear();
    _questSubscriptions.push_back(quest->OnQuestDone.Subscribe([this] { OnQuestDone(); }));
    _questSubscriptions.push_back(
        quest->OnAddTaskText.Subscribe([this](const LocalizatedText* t) { AddTaskText(t); }));
    _questSubscriptions.push_back(
        quest->OnDeleteTaskText.Subscribe([this](const LocalizatedText* t) { DeleteTaskText(t); }));
}

void QuestSystem::UnSubscribe(Quest* quest) {
    if (!quest) return;
    _questSubscriptions.clear();
}
