/*
 * Asks a yes/no question and passes the answer to the callback given to Show. Both buttons end in
 * Answer, which empties _result before the call, so one Show is answered at most once and a second
 * press on Yes does nothing.
 */
#include "UI/ExitPopup.h"

#include <utility>

#include "Core/UIClickAudio.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"

void ExitPopup::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_yesBtn", _yesBtn);
    v("_noBtn", _noBtn);
    v("_buttonClick", _buttonClick);
}

void ExitPopup::Awake() {
    UIClickAudio::Attach(_yesBtn.Get(), _buttonClick);
    UIClickAudio::Attach(_noBtn.Get(), _buttonClick);
    if (_yesBtn) _yesClick = _yesBtn->onClick.Subscribe([this] { YesClick(); });
    if (_noBtn) _noClick = _noBtn->onClick.Subscribe([this] { Hide(); });
    if (_screen) _screen->SetActive(false);
}

void ExitPopup::Show(std::function<void(bool)> callback) {
    _result = std::move(callback);
    if (_screen) _screen->SetActive(true);
}

void ExitPopup::YesClick() {
    Answer(true);
}

void ExitPopup::Hide() {
    // Closed before the answer goes out, so a callback that calls Show again keeps its new
    // question on the screen.
    if (_screen) _screen->SetActive(false);
    Answer(false);
}

bool ExitPopup::IsShown() const {
    return _screen && _screen->activeInHierarchy();
}

void ExitPopup::Answer(bool yes) {
    // Moved out first: the answer may ask again, or end the scene this window lives in.
    std::function<void(bool)> result = std::move(_result);
    // A moved-from std::function may still hold something, so it is emptied by hand.
    _result = nullptr;
    if (result) result(yes);
}
