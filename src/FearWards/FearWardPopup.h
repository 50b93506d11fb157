#pragma once

#include <cstdint>
#include <vector>

#include "Core/IFearWardService.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Button;
class GameObject;
class Text;
}  // namespace mg

/// The window that offers the Hope reward: two wards behind an advert, at most once per
/// 15 minutes, "MAX" while the purse holds three or more. In the game scene it pauses the game
/// while open. The component stays awake on its object; `_screen` is what shows.
class FearWardPopup : public mg::Component, public IFearWardService {
    MG_COMPONENT(FearWardPopup)
public:
    /// Wards the Hope reward gives.
    static constexpr int kHopeWards = 2;
    /// From this many wards on the reward is not offered.
    static constexpr int kMaxWards = 3;
    /// The wait between two Hope rewards. [ms]
    static constexpr float kHopeWaitMs = 900000.f;
    /// "LastHopeAd": 100-ns ticks since 0001-01-01 UTC, in decimal digits.
    static constexpr const char* kLastHopeAdKey = "LastHopeAd";

    /// `WallClock`'s now in the ticks "LastHopeAd" is kept in.
    static std::uint64_t NowTicks();

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ShowFearWardPopup() override;
    void Hide();
    void OpenPopup();
    void ClosePopup();
    /// An advert is ready: the Hope button can be pressed once the reward is ready.
    void OnLoadedAd();
    /// The advert was watched: the Hope reward is granted.
    void OnWatchedAd();

    bool Shown() const;
    bool VideoLoaded() const { return _videoLoaded; }
    /// Negative once the reward is ready. [s]
    float SecondsLeft() const { return secondsLeft; }
    bool Ready() const { return secondsLeft < 0.f; }

private:
    void HopeButtonAction();
    /// Reads and guards "LastHopeAd", then measures the wait.
    void Measure();
    void RefreshHopeFace();
    int Wards() const;

    bool inGame = false;
    mg::Ref<mg::GameObject> _screen;
    mg::Ref<mg::Button> _cancelBtn;
    mg::Ref<mg::Button> hopeBtn;
    mg::Ref<mg::Button> popupCloseBtn;
    mg::Ref<mg::GameObject> Popup;
    mg::Ref<mg::Text> timerText;
    mg::Ref<mg::Text> hopeTextFree;
    mg::Ref<mg::GameObject> hopeImgAds;
    mg::Ref<mg::GameObject> loadingAdCircle;
    mg::Ref<mg::Text> hopeCountText;

    std::uint64_t lastHopeAd = 0;
    float msTowait = 300000.f;
    float secondsLeft = 0.f;
    bool _videoLoaded = false;

    std::vector<mg::Subscription> _clicks;
    std::vector<mg::Subscription> _advert;
};
