#pragma once

#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
}

class ShopItem;

/// The shop window of the main menu: the Maulgrim's looks, one of them in use.
class ShopMenuUIController : public mg::Component {
    MG_COMPONENT(ShopMenuUIController)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Opens the window and brings every entry's buttons up to date.
    void Show();
    /// The exit button: closes the window.
    void Hide();

    const std::vector<mg::Ref<ShopItem>>& Items() const { return _items; }

private:
    void MakeAllAvailable();

    mg::Ref<mg::Button> _exitButton;
    std::vector<mg::Ref<ShopItem>> _items;
    mg::Subscription _exitClick;
    bool _madeAvailable = false;
};
