/*
 * Shows a book's text and picture in a window and stops game time while it is up. Shown keeps the
 * caller's callback, fills the pages and sets the time scale to 0; both back buttons lead to Hide,
 * which runs the callback, closes the window and sets the scale to 1. Awake must have run before
 * the buttons do anything, since it subscribes them.
 */
#include "UI/BookReadUIController.h"

#include "Core/UIClickAudio.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "UI/Book.h"

void BookReadUIController::Visit(mg::FieldVisitor& v) {
    v("_screen", _screen);
    v("_leftPage", _leftPage);
    v("_rightPage", _rightPage);
    v("_backBtn1", _backBtn1);
    v("_backBtn2", _backBtn2);
    v("_picture", _picture);
    v("_buttonClick", _buttonClick);
}

void BookReadUIController::Awake() {
    if (_screen) _screen->SetActive(false);
    if (_backBtn1) _back1 = _backBtn1->onClick.Subscribe([this] { Hide(); });
    if (_backBtn2) _back2 = _backBtn2->onClick.Subscribe([this] { Hide(); });
    UIClickAudio::Attach(_backBtn2.Get(), _buttonClick);
}

void BookReadUIController::Shown(const Book& book, std::function<void()> callback) {
    _callback = std::move(callback);
    if (_screen) _screen->SetActive(true);
    if (_leftPage) _leftPage->text = book.LeftPage();
    if (_rightPage) _rightPage->text = book.RightPage();
    if (_picture) {
        // A book with no picture name switches the image off, so the last book's picture does not
        // stay up.
        bool has = !book.Picture().empty();
        _picture->SetEnabled(has);
        if (has) _picture->sprite = book.Picture();
    }
    mg::Time::SetTimeScale(0.f);
}

void BookReadUIController::Hide() {
    // Taken out first: the callback may open the book again.
    auto callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback();
    if (_screen) _screen->SetActive(false);
    // Goes to a fixed 1, not to the scale that held before Shown.
    mg::Time::SetTimeScale(1.f);
}

bool BookReadUIController::IsOpen() const {
    return _screen && _screen->activeSelf();
}
