/*
 * Offers wards for watching an advert and holds the offer back until a wall-clock wait has run
 * out. ShowFearWardPopup reads the last grant time from the preferences, subscribes to the advert
 * provider and asks for an advert; Update then measures the wait and refreshes the button, timer
 * and loading circle while the window shows. A press goes through HopeButtonAction, which shows
 * the advert, and OnWatchedAd grants the wards, stores the new time and closes the window. Ready
 * and _videoLoaded are kept apart since either can come true first.
 */
#include "FearWards/FearWardPopup.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "Core/GameServices.h"
#include "FearWards/FearWardTime.h"
#include "Platform/Ads/Adverts.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WallClock.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Storage/PlayerData.h"

namespace {
// 0001-01-01 to 1970-01-01 in 100-ns ticks.
constexpr std::uint64_t kEpochTicks = 621355968000000000ull;
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

void SetShown(mg::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}
void SetShown(mg::Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}
}  // namespace

// Moves the Unix-based clock to the tick scale of the stored value: one second after the 1970
// epoch gives 621355968010000000.
std::uint64_t FearWardPopup::NowTicks() {
    auto since = std::chrono::duration_cast<Ticks>(mg::WallClock::Now().time_since_epoch()).count();
    return kEpochTicks + static_cast<std::uint64_t>(since);
}

void FearWardPopup::Visit(mg::FieldVisitor& v) {
    v("inGame", inGame);
    v("_screen", _screen);
    v("_cancelBtn", _cancelBtn);
    v("hopeBtn", hopeBtn);
    v("popupCloseBtn", popupCloseBtn);
    v("Popup", Popup);
    v("timerText", timerText);
    v("hopeTextFree", hopeTextFree);
    v("hopeImgAds", hopeImgAds);
    v("loadingAdCircle", loadingAdCircle);
    v("hopeCountText", hopeCountText);
}

void FearWardPopup::Awake() {
    GameServices::FearWard().Register(*this);
    if (auto* b = _cancelBtn.Get()) _clicks.push_back(b->onClick.Subscribe([this] { Hide(); }));
    if (auto* b = hopeBtn.Get()) {
        _clicks.push_back(b->onClick.Subscribe([this] { HopeButtonAction(); }));
        b->interactable = false;
    }
    if (auto* b = popupCloseBtn.Get()) _clicks.push_back(b->onClick.Subscribe([this] { ClosePopup(); }));
}

void FearWardPopup::OnDestroy() {
    GameServices::FearWard().Clear(*this);
    _clicks.clear();
    _advert.clear();
}

bool FearWardPopup::Shown() const {
    auto* screen = _screen.Get();
    return screen && screen->activeInHierarchy();
}

int FearWardPopup::Wards() const {
    PlayerData* profile = PlayerData::Instance();
    return profile ? profile->FearWardCount() : 0;
}

void FearWardPopup::ShowFearWardPopup() {
    SetShown(_screen.Get(), true);
    if (inGame) mg::Time::SetTimeScale(0.f);
    // Without a stored time this zero stands: the elapsed time is then counted from tick 0, far
    // beyond the wait, so a first reward is ready at once.
    lastHopeAd = 0;
    if (mg::Preferences::HasKey(kLastHopeAdKey)) {
        auto stored = FearWardTime::ParseDigits(mg::Preferences::GetString(kLastHopeAdKey));
        if (stored) {
            lastHopeAd = static_cast<std::uint64_t>(*stored);
        } else {
            mg::Log::Warning("Last Hope reward time is unreadable: its wait starts again");
            lastHopeAd = NowTicks();
            FearWardTime::Store(kLastHopeAdKey, static_cast<std::int64_t>(lastHopeAd));
        }
    }
    // Must be set before Measure, which computes with it; the field starts with a different value.
    msTowait = kHopeWaitMs;
    if (auto* t = hopeCountText.Get()) t->text = std::to_string(kHopeWards);
    RefreshHopeFace();
    // The advert is asked for while the window is open; the provider may answer at once.
    _advert.clear();
    mg::AdProvider& ads = mg::Adverts::Current();
    _advert.push_back(ads.onLoaded.Subscribe([this] { OnLoadedAd(); }));
    _advert.push_back(ads.onWatched.Subscribe([this] { OnWatchedAd(); }));
    _advert.push_back(ads.onClosed.Subscribe([this] { mg::Adverts::Current().Load(); }));
    // A loaded advert outlives Hide, as _videoLoaded is not reset there. On reopening nothing is
    // requested then, and Update enables the button from the flag.
    if (!_videoLoaded) ads.Load();
    Measure();
}

void FearWardPopup::Hide() {
    if (inGame) mg::Time::SetTimeScale(1.f);
    SetShown(_screen.Get(), false);
    _advert.clear();
}

void FearWardPopup::OpenPopup() {
    SetShown(Popup.Get(), true);
}

void FearWardPopup::ClosePopup() {
    SetShown(Popup.Get(), false);
}

void FearWardPopup::OnLoadedAd() {
    _videoLoaded = true;
    SetShown(loadingAdCircle.Get(), false);
    // The wait may still be running here; Update switches the button off again in that case, and
    // HopeButtonAction checks Ready itself.
    if (auto* b = hopeBtn.Get()) b->interactable = true;
}

void FearWardPopup::OnWatchedAd() {
    if (auto* profile = PlayerData::Instance()) profile->AddFearWard(kHopeWards);
    lastHopeAd = NowTicks();
    FearWardTime::Store(kLastHopeAdKey, static_cast<std::int64_t>(lastHopeAd));
    if (auto* b = hopeBtn.Get()) b->interactable = false;
    SetShown(timerText.Get(), true);
    Measure();
    Hide();
}

void FearWardPopup::HopeButtonAction() {
    // True from three wards on, and the press then opens Popup instead. The limit applies to the
    // offer: with two wards held, the advert for two more can still be shown.
    if (Wards() > kMaxWards - 1) {
        OpenPopup();
        return;
    }
    if (!Ready() || !_videoLoaded) return;
    // The advert is used up whatever its end: the next one is asked for when it closes.
    _videoLoaded = false;
    mg::Adverts::Current().Show();
}

void FearWardPopup::Measure() {
    const std::uint64_t now = NowTicks();
    // A clock set back before the last grant starts the wait over from now: never sooner than
    // the old wait would have ended, and never a wait longer than one.
    if (lastHopeAd > now) {
        lastHopeAd = now;
        FearWardTime::Store(kLastHopeAdKey, static_cast<std::int64_t>(lastHopeAd));
    }
    // Ticks of 100 ns divided by 10000 give whole milliseconds. A grant 5 minutes ago is
    // 3000000000 ticks or 300000 ms, which leaves 600 s of the 900. The check above also keeps
    // this unsigned subtraction from wrapping round.
    const double elapsedMs = static_cast<double>((now - lastHopeAd) / 10000ull);
    secondsLeft = static_cast<float>((msTowait - elapsedMs) / 1000.0);
}

void FearWardPopup::Update() {
    if (!Shown()) return;
    Measure();
    mg::Button* button = hopeBtn.Get();
    if (Ready() || Wards() >= kMaxWards) {
        SetShown(timerText.Get(), false);
        if (button) button->interactable = _videoLoaded;
        SetShown(loadingAdCircle.Get(), !_videoLoaded);
        // Has to come after the circle is set: with a full purse and no advert loaded, the line
        // above shows the circle and this call hides it again.
        RefreshHopeFace();
        return;
    }
    if (button) button->interactable = false;
    SetShown(timerText.Get(), true);
    if (auto* t = timerText.Get()) {
        // Whole hours go; the rest is rounded once, so 59.6 s left reads "01:00", not "00:60".
        float left = secondsLeft;
        // A full wait of 900 s has no whole hour and reads "15:00"; 3725 s would lose 3600 and
        // read "02:05". The value is not negative here because Ready returned false.
        left -= 3600.f * static_cast<float>(static_cast<int>(left / 3600.f));
        const long whole = std::lround(left);
        const int minutes = static_cast<int>(whole / 60);
        const int seconds = static_cast<int>(whole % 60);
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
        t->text = buffer;
    }
}

void FearWardPopup::RefreshHopeFace() {
    const bool max = Wards() >= kMaxWards;
    SetShown(hopeTextFree.Get(), max);
    SetShown(hopeImgAds.Get(), !max);
    if (max) {
        if (auto* t = hopeTextFree.Get()) t->text = "MAX";
        SetShown(loadingAdCircle.Get(), false);
    }
}
