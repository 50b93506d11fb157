#pragma once

#include <vector>

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Button;
}
class RestartChapterBtn;
class StoryController;

/// The chapter window: new game, continue, the chapters reached at the current difficulty and
/// the Ghost walk. Every start prepares the progress keys and the play mode, then enters the
/// game through the loading scene.
class Progress : public mg::Component {
    MG_COMPONENT(Progress)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Show();
    /// Closes the window ("ProgressBackButton").
    void Hide();
    /// A run from chapter One, after the intro story when it was never shown.
    void NewGame();
    /// Starts `chapter`: One to Five, Continue (the last opened chapter) or Ghost.
    void StartFromChapter(ChapterNumber chapter);

    /// True once a start has been asked for; the menu is on its way out.
    bool Starting() const { return _starting; }

private:
    void GhostStart();
    void LoadGame();
    mg::Routine ActivateButtons();

    mg::Ref<StoryController> _storyController;
    mg::Ref<mg::Button> _exitBtn;
    mg::Ref<mg::Button> _newGameBtn;
    std::vector<mg::Ref<RestartChapterBtn>> _chapterBtns;
    mg::Ref<RestartChapterBtn> _chapterOneBtn;
    mg::Ref<mg::Button> _ghostModeBtn;
    ChapterNumber _loadChapter = ChapterNumber::One;
    bool _loadButtonsReady = false;
    mg::RoutineId ignoreLoading = 0;
    bool _starting = false;

    mg::Subscription _exitClick;
    mg::Subscription _newGameClick;
    mg::Subscription _chapterOneClick;
    mg::Subscription _ghostClick;
    std::vector<mg::Subscription> _chapterClicks;
};
