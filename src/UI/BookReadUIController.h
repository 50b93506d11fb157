#pragma once

#include <functional>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace mg

class Book;

/// The window with a book's two pages and picture; the game waits while it is open.
class BookReadUIController : public mg::Component {
    MG_COMPONENT(BookReadUIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// `callback` runs when the window closes.
    void Shown(const Book& book, std::function<void()> callback);
    void Hide();

    bool IsOpen() const;

private:
    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Text> _leftPage;
    mg::Ref<mg::Text> _rightPage;
    mg::Ref<mg::Button> _backBtn1;
    mg::Ref<mg::Button> _backBtn2;
    mg::Ref<mg::Image> _picture;
    mg::AudioClipHandle _buttonClick;
    std::function<void()> _callback;
    mg::Subscription _back1;
    mg::Subscription _back2;
};
