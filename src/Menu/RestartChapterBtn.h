#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

class StateButton;

/// One button of the chapter window: its chapter, and its enabled and disabled looks.
class RestartChapterBtn : public mg::Component {
    MG_COMPONENT(RestartChapterBtn)
public:
    /// Raised with the button's chapter when its enabled look is pressed.
    mg::Event<ChapterNumber> OnUseBtnClick;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The enabled look, when the chapter is reached at the current difficulty; else as it was.
    void ActivateBtn();
    void DeactivateBtn();

    ChapterNumber Chapter() const { return _chapter; }
    ::StateButton* StateButton() const { return _btn.Get(); }

    /// Whether a button of `chapter` may start at `quality`: One always, Two to Five when the
    /// chapter before was completed at that difficulty, Continue when a run was saved at it,
    /// Ghost never (it has its own button).
    static bool Reached(ChapterNumber chapter, GameQuality quality);

private:
    ChapterNumber _chapter = ChapterNumber::One;
    mg::Ref<::StateButton> _btn;
    mg::Subscription _click;
};
