#pragma once

#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
}  // namespace mg

/// Asks for a store rating: at most once a run, and never again once the player went to rate.
class RateUsPopup : public mg::Component {
    MG_COMPONENT(RateUsPopup)
public:
    static constexpr const char* kShowRateUs = "ShowRateUs";
    static constexpr const char* kRated = "Rated";
    static constexpr const char* kRateShown = "RateShown";

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Shows the window when a chapter asked for it and it was neither shown this run nor rated.
    void Show();
    void Hide();

private:
    void Rate();

    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _rateBtn;
    mg::Ref<mg::Button> _cancelBtn;
    std::string _andUrl;
    std::string _iosUrl;
    /// Offered as the menu opens (scene data).
    bool _showOnStart = false;

    mg::Subscription _rateClick;
    mg::Subscription _cancelClick;
};
