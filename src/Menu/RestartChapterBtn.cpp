/*
 * Guards one chapter button: its enabled look passes the chapter on through OnUseBtnClick, and
 * ActivateBtn grants that look only if Reached agrees for the current difficulty. Reached is
 * static and works from preference keys alone, so it can be asked without a button.
 */
#include "Menu/RestartChapterBtn.h"

#include "Core/ComplexityController.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/EnumTraits.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Storage/SaveManagementHelper.h"
#include "UI/StateButton.h"

void RestartChapterBtn::Visit(mg::FieldVisitor& v) {
    v("_chapter", _chapter);
    v("_btn", _btn);
}

void RestartChapterBtn::Awake() {
    if (auto* button = _btn.Get())
        _click = button->OnActiveButtonClick.Subscribe([this] { OnUseBtnClick.Invoke(_chapter); });
}

void RestartChapterBtn::ActivateBtn() {
    // Never switched back here: a button shown enabled stays so while the menu lives.
    if (!Reached(_chapter, ComplexityController::Complexity())) return;
    if (auto* button = _btn.Get()) button->ChangeStateToActive();
}

void RestartChapterBtn::DeactivateBtn() {
    if (auto* button = _btn.Get()) button->ChangeStateToUnactive();
}

bool RestartChapterBtn::Reached(ChapterNumber chapter, GameQuality quality) {
    switch (chapter) {
        case ChapterNumber::One:
            return true;
        case ChapterNumber::Two:
        case ChapterNumber::Three:
        case ChapterNumber::Fourth:
        case ChapterNumber::Five:
            // Looks up the chapter numbered one lower at the same difficulty: Three at Hard needs
            // the key of Two at Hard. This relies on One to Five having consecutive enum values.
            return mg::Preferences::HasKey(
                SaveManagementHelper::ReachedKey(ChapterNumber(int(chapter) - 1), quality));
        // Both conditions must hold: the first chapter key exists, and the stored difficulty name
        // equals the name of `quality`.
        case ChapterNumber::Continue:
            // The run goes on only at the difficulty it was saved at.
            return mg::Preferences::HasKey(SaveManagementHelper::kChapterKeys[0]) &&
                   mg::Preferences::GetString(SaveManagementHelper::kContinueQuality) ==
                       mg::EnumName(quality);
        case ChapterNumber::Ghost:
            return false;
    }
    return false;
}
