/*
 * Runs the task window: text lines copied from a template, a back button and a second sight
 * button. An entry of _questTexts ties a label and its root object to the LocalizatedText it came
 * from, and that pointer is the key by which a line is found, deleted or reworded. Clicks go out
 * as events. Show stops time and Hide starts it again; SecondSightClick calls Hide itself, while
 * Back leaves closing to its subscribers.
 */
#include "UI/TaskUIController.h"

#include "Analytics/AnalyticSaver.h"
#include "Core/LocalizatedText.h"
#include "Core/UIClickAudio.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "UI/TaskHelpBadge.h"
#include "UI/UIObjectCopier.h"

namespace {
std::string LineText(const LocalizatedText& text) {
    return "- " + text.ToString();
}
}  // namespace

void TaskUIController::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_questTextParent", _questTextParent);
    v("_questTextTemplate", _questTextTemplate);
    v("_notification", _notification);
    v("_backButton", _backButton);
    v("_secondSightButton", _secondSightButton);
    v("_secondSightBtnActive", _secondSightBtnActive);
    v("_secondSightLocalizated", _secondSightLocalizated);
    v("_secondSightLocalizatedDeactivated", _secondSightLocalizatedDeactivated);
    v("_buttonClick", _buttonClick);
    v("_help", _help);
}

void TaskUIController::Awake() {
    if (_backButton)
        _backClick = _backButton->onClick.Subscribe([this] {
            AnalyticSaver::SetClickOnMainMenuEvent("GameTaskWindowBackButton");
            Back();
        });
    UIClickAudio::Attach(_backButton.Get(), _buttonClick);
    if (_secondSightButton)
        _hintClick = _secondSightButton->onClick.Subscribe([this] {
            AnalyticSaver::SetClickOnMainMenuEvent("GameTaskWindowHintButton");
            SecondSightClick();
        });
    if (_notification) _notification->SetActive(false);
}

// Brings the second sight button back on enabling, even if it was hidden in the meantime.
void TaskUIController::OnEnable() {
    if (_secondSightButton) _secondSightButton->gameObject().SetActive(true);
}

void TaskUIController::Start() {
    LocalisationUpdate();
}

// The pointer is kept and not the words, and LocalisationUpdate reads through it later, so the
// LocalizatedText has to outlive its line.
void TaskUIController::AddQuestText(const LocalizatedText* text) {
    // A text that already has a live label is refused, which keeps one line for one text and makes
    // the pointer usable as a key.
    if (!text || GetText(text) || !_questTextTemplate) {
        mg::Log::Error("Cant add task text in task manager!");
        return;
    }
    if (_notification) _notification->SetActive(true);
    mg::GameObject* line = UIObjectCopier::Copy(*_questTextTemplate,
                                                _questTextParent ? &_questTextParent->transform() : nullptr);
    if (!line) return;
    line->transform().SetLocalRotation(mg::Quaternion(1.f, 0.f, 0.f, 0.f));
    line->transform().SetLocalScale(mg::Vector3(1.f));
    line->transform().SetLocalPosition(mg::Vector3(0.f));
    line->SetActive(true);
    mg::Text* label = line->GetComponentInChildren<mg::Text>(true);
    if (!label) {
        mg::Log::Error("Cant add task text in task manager!");
        // Without a label the line could never show or change its words, so the copy is removed
        // and not listed.
        mg::Destroy(line);
        return;
    }
    label->text = LineText(*text);
    _questTexts.push_back({mg::Ref<mg::Text>(label), mg::Ref<mg::GameObject>(line), text});
}

void TaskUIController::DeleteQuestText(const LocalizatedText* text) {
    for (auto it = _questTexts.begin(); it != _questTexts.end(); ++it) {
        // A null argument matches no entry, so it ends at the error below.
        if (it->text != text || !text) continue;
        // The root is read before the erase, which ends the life of the entry. Returning straight
        // after the removal also means the invalid iterator is never advanced.
        mg::GameObject* root = it->root.Get();
        _questTexts.erase(it);
        if (root) mg::Destroy(root);
        return;
    }
    mg::Log::Error("Cant found same text to destroy!");
}

void TaskUIController::DeleteTaskTexts() {
    for (auto& line : _questTexts)
        if (line.root) mg::Destroy(line.root.Get());
    _questTexts = {};
}

mg::Text* TaskUIController::GetText(const LocalizatedText* text) const {
    if (!text) return nullptr;
    for (const auto& line : _questTexts)
        if (line.text == text && line.label) return line.label.Get();
    return nullptr;
}

void TaskUIController::Show() {
    mg::Time::SetTimeScale(0.f);
    if (_screen) _screen->SetActive(true);
    // Opening the window clears the notification; the next AddQuestText that accepts a text turns
    // it on again.
    if (_notification) _notification->SetActive(false);
    if (_help) _help->Show();
}

void TaskUIController::Hide() {
    mg::Time::SetTimeScale(1.f);
    if (_screen) _screen->SetActive(false);
}

void TaskUIController::Back() {
    OnBackButtonClick.Invoke();
}

void TaskUIController::SecondSightClick() {
    // The subscribers are told before Hide runs, so Hide sets the time scale to 1 after whatever
    // they did to it.
    OnSecondSightClick.Invoke();
    if (_help) {
        _help->Use();
        _help->Hide();
    }
    Hide();
}

void TaskUIController::LocalisationUpdate() {
    for (auto& line : _questTexts)
        if (line.label && line.text) line.label->text = LineText(*line.text);
    if (_secondSightButton)
        if (auto* image = _secondSightButton->GetComponent<mg::Image>())
            image->sprite = _secondSightBtnActive ? _secondSightLocalizated.Sprite()
                                                  : _secondSightLocalizatedDeactivated.Sprite();
}

// The pointers are for use at once: DeleteQuestText and DeleteTaskTexts destroy the objects that
// hold these labels.
std::vector<mg::Text*> TaskUIController::Lines() const {
    std::vector<mg::Text*> out;
    for (const auto& line : _questTexts)
        if (line.label) out.push_back(line.label.Get());
    return out;
}

bool TaskUIController::IsOpen() const {
    return _screen && _screen->activeSelf();
}
