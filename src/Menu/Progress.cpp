/*
 * Turns each press in the chapter window into one prepared start of the game. Presses arrive
 * through subscriptions: those made in Awake last until OnDestroy, those of the chapter list only
 * while the window is enabled. NewGame and StartFromChapter share the `_starting` latch, then set
 * the play mode, clear the save and, for a numbered chapter or Continue, write the progress.
 * LoadGame comes last, because the scene it loads takes the menu's place.
 */
#include "Menu/Progress.h"

#include <string>

#include "Analytics/AnalyticSaver.h"
#include "Core/EnemyBehaviourController.h"
#include "Core/GameData.h"
#include "Menu/RestartChapterBtn.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "QuestSystems/StoryController.h"
#include "Storage/PlayerData.h"
#include "Storage/SaveManagementHelper.h"

namespace {
// The mode is left on a shared holder outside this window. Without a holder the error is logged
// and the start still goes ahead.
void SetPlayMode(MaulgrimBehaviourEnum mode) {
    if (auto* behaviour = EnemyBehaviourController::instance())
        behaviour->CurrentState = mode;
    else
        mg::Log::Error("Progress: no play-mode holder in the menu; the game starts in its default mode");
}
}  // namespace

void Progress::Visit(mg::FieldVisitor& v) {
    v("_storyController", _storyController);
    v("_exitBtn", _exitBtn);
    v("_newGameBtn", _newGameBtn);
    v("_chapterBtns", _chapterBtns);
    v("_chapterOneBtn", _chapterOneBtn);
    v("_ghostModeBtn", _ghostModeBtn);
    v.State("_loadChapter", _loadChapter);
    v.State("_loadButtonsReady", _loadButtonsReady);
}

void Progress::Awake() {
    if (auto* b = _exitBtn.Get()) _exitClick = b->onClick.Subscribe([this] { Hide(); });
    if (auto* b = _newGameBtn.Get()) _newGameClick = b->onClick.Subscribe([this] { NewGame(); });
    // This button reports through its own chapter event, so the handler gets its chapter as an
    // argument, unlike the plain buttons around it.
    if (auto* b = _chapterOneBtn.Get())
        _chapterOneClick = b->OnUseBtnClick.Subscribe([this](ChapterNumber c) { StartFromChapter(c); });
    if (auto* b = _ghostModeBtn.Get()) _ghostClick = b->onClick.Subscribe([this] { GhostStart(); });
}

void Progress::OnEnable() {
    // Dropping the old subscriptions first keeps one per button, so reopening the window never
    // makes a press count twice.
    _chapterClicks.clear();
    for (auto& ref : _chapterBtns)
        if (auto* button = ref.Get())
            _chapterClicks.push_back(button->OnUseBtnClick.Subscribe([this](ChapterNumber chapter) {
                _loadChapter = chapter;
                StartFromChapter(chapter);
            }));
    _loadButtonsReady = true;
    // A frame later, so every button of the window has woken and taken its look first.
    ignoreLoading = StartRoutine(ActivateButtons());
}

void Progress::OnDisable() {
    _chapterClicks.clear();
}

void Progress::OnDestroy() {
    _exitClick = {};
    _newGameClick = {};
    _chapterOneClick = {};
    _ghostClick = {};
    _chapterClicks.clear();
}

// Each button decides for itself whether its chapter is reached; this only asks them all, and
// empty references are passed over.
mg::Routine Progress::ActivateButtons() {
    co_await mg::Wait(0);
    for (auto& ref : _chapterBtns)
        if (auto* button = ref.Get()) button->ActivateBtn();
}

void Progress::Show() {
    gameObject().SetActive(true);
}

void Progress::Hide() {
    gameObject().SetActive(false);
    AnalyticSaver::SetClickOnMainMenuEvent("ProgressBackButton");
}

void Progress::NewGame() {
    // The latch is never released here, so after the first accepted start every later press is
    // ignored, even while the story is still playing.
    if (_starting) return;
    _starting = true;
    AnalyticSaver::SetClickOnMainMenuEvent("ProgressNewGameButton");
    SetPlayMode(MaulgrimBehaviourEnum::Normal);
    // The last opened chapter stays as it was; the cleared marks alone start chapter One.
    SaveManagementHelper::ClearSave();
    StoryController* story = _storyController.Get();
    // The story is skipped when its watched key exists, and also when no controller is set, so a
    // missing reference cannot block a new game.
    if (mg::Preferences::HasKey(StoryController::kStoryWatchedKey) || !story) {
        LoadGame();
        return;
    }
    // The game loads only when the story calls back. The callback holds a Ref and not a bare
    // `this`, so it can check that the window still exists by then.
    story->PlayStory([ref = mg::Ref<Progress>(this)] {
        if (auto* self = ref.Get()) self->LoadGame();
    });
}

void Progress::StartFromChapter(ChapterNumber chapter) {
    // Chapter One may be bound twice (its own binding and the list); one press, one start.
    if (_starting) return;
    _starting = true;
    AnalyticSaver::SetClickOnMainMenuEvent("Progress ButtoChapter " + std::string(mg::EnumName(chapter)));
    // Ghost clears the save but writes no progress, and returns before the Normal mode below could
    // replace its own.
    if (chapter == ChapterNumber::Ghost) {
        SetPlayMode(MaulgrimBehaviourEnum::Ghost);
        SaveManagementHelper::ClearSave();
        LoadGame();
        return;
    }
    // Set explicitly so that a Ghost mode left in the holder does not carry over into a chapter
    // run.
    SetPlayMode(MaulgrimBehaviourEnum::Normal);
    if (chapter == ChapterNumber::Continue) {
        // Chapter One stands in when there is no profile. The last chapter is read before the save
        // is cleared, so the clearing cannot affect it.
        ChapterNumber last = ChapterNumber::One;
        if (auto* profile = PlayerData::Instance()) last = profile->LastOpenedChapter();
        SaveManagementHelper::ClearSave();
        SaveManagementHelper::SetProgress(last);
        AnalyticSaver::SetClickOnMainMenuEvent("ProgressBackButton");
    } else {
        SaveManagementHelper::ClearSave();
        // Clearing comes first; in the other order it could wipe the progress just written for the
        // chosen chapter.
        SaveManagementHelper::SetProgress(chapter);
    }
    LoadGame();
}

void Progress::GhostStart() {
    _loadChapter = ChapterNumber::Ghost;
    StartFromChapter(ChapterNumber::Ghost);
}

void Progress::LoadGame() {
    // The loading scene replaces the menu and builds the game scene behind its own screen.
    if (auto* engine = mg::Engine::Current())
        engine->scenes().LoadScene(GameData::SceneNaming::LOADING_SCENE);
}
