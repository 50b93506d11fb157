/*
 * Drives the settings window, the yes/no window and the game-over restart inside a loaded game
 * scene, and checks the effects outside the windows: mixer levels, overlay, look speed, vibration,
 * stored preferences and sent events. GameSceneWithOptions builds the scene as JSON;
 * OptionsUIControllerGameRun loads it into a test world and finds widgets by object path. The
 * preferences profile is created before the run that uses it, so it can outlive that run and feed
 * the next one. Much state is reached through static accessors such as UIController::Instance(),
 * and the tests end one run before they start another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Core/AudioController.h"
#include "Core/CaptionSetting.h"
#include "Core/Localization.h"
#include "Core/SensitivityController.h"
#include "Core/TouchWarningSetting.h"
#include "Core/VibrateController.h"
#include "Platform/AnalyticsClient/AnalyticsClient.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/UISystem.h"
#include "Player/PlayerRotate.h"
#include "Support/MemoryPreferences.h"
#include "Support/ServiceStandIns.h"
#include "Support/TestWorld.h"
#include "UI/ExitPopup.h"
#include "UI/OptionsUIController.h"
#include "UI/UIController.h"

namespace {

const std::string kWindow = "Options/Panel/Window/";

// The game interface with the end windows, the settings window and the yes/no window from their
// templates, a main camera with the brightness overlay and a player that can look around.
mg::Json GameSceneWithOptions() {
    std::ifstream in(MAULGRIM_TEST_FIXTURES "/ui/EndWindowsUI.json");
    std::stringstream text;
    text << in.rdbuf();
    mg::Json scene = mg::Json::parse(text.str());
    // The fixture has no settings or yes/no window, so the existing objects are extended by name.
    // An object whose name is not matched here passes through unchanged.
    for (auto& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        if (name == "UI") {
            // Index 0 must be the component that holds these references. The values are object
            // names, and they match the two templates added to the scene below.
            o["components"][0]["_optionsUIController"] = "Options";
            o["components"][0]["_exitPopup"] = "ExitPopup";
        }
        if (name == "Camera") o["components"].push_back({{"type", "BrightnessOverlay"}});
        if (name == "Player") o["components"].push_back({{"type", "PlayerRotate"}});
    }
    // One label with a picture per language, as a translated artwork label would be.
    scene["objects"].push_back(
        mg::Json::parse(R"({"template":"Options","components":[{"type":"OptionsUIController",
        "_musicLocalizated":{"_imageEn":"sprites/test/music_en.png","_imageRu":"sprites/test/music_ru.png"}}]})"));
    scene["objects"].push_back({{"template", "ExitPopup"}});
    return scene;
}

/// One run of the game scene; a second one over the same profile is a restart of the game.
struct OptionsUIControllerGameRun {
    mgtest::TestWorld w;

    OptionsUIControllerGameRun() {
        // Both target scenes are registered before the game loads, so a restart or a way to the
        // menu has something to load. One object each is enough, because the tests only look at
        // the scene names.
        w.source().Add("SC_Loading", mg::Json::parse(R"({"objects":[{"name":"LoadingStandIn"}]})"));
        w.source().Add("SC_MainMenu", mg::Json::parse(R"({"objects":[{"name":"MenuStandIn"}]})"));
        w.Load("SC_Game", GameSceneWithOptions());
        w.Frames(1);
        mg::Time::SetTimeScale(1.f);  // as after the loading screen's continue
        // Loading and the first frame may already have sent events; a test starts counting from an
        // empty list.
        mg::AnalyticsClient::ClearSentEvents();
    }
    UIController& hub() { return *UIController::Instance(); }
    OptionsUIController& options() { return *hub().options(); }
    ExitPopup& popup() { return *hub().exitPopup(); }
    // The name must belong to an object under the window that carries a toggle, because both
    // pointers are dereferenced without a check. The same holds for slider() and Label().
    mg::Toggle& toggle(const std::string& name) {
        return *w.Find(kWindow + name)->GetComponent<mg::Toggle>();
    }
    mg::Slider& slider(const std::string& name) {
        return *w.Find(kWindow + name)->GetComponent<mg::Slider>();
    }
    // Reads the child called Text. The main menu button keeps its words in a child called Label,
    // so it cannot be read through this helper.
    std::string Label(const std::string& name) {
        return w.Find(kWindow + name + "/Text")->GetComponent<mg::Text>()->text;
    }
    // A path that finds nothing also gives false, so an expected false alone does not prove that
    // the object exists.
    bool Active(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && g->activeInHierarchy();
    }
    /// A tap through the same hit test a finger uses; false when nothing pressable is there.
    bool Press(const std::string& path) {
        mg::GameObject* g = w.Find(path);
        return g && mg::UISystem::Current()->PressWidget(*g) != nullptr;
    }
    // Reads the level from the live mixer, not from the profile. The start value of 1000 is far
    // from every level expected here, so a missing mixer or parameter also fails the caller's
    // comparison.
    float Db(bool music) {
        AudioController* audio = AudioController::Instance();
        const auto& mixer = music ? audio->MusicMixer() : audio->SoundsMixer();
        float db = 1000.f;
        EXPECT_TRUE(mixer && mixer->GetFloat(music ? "MusicVolume" : "SoundsVolume", db));
        return db;
    }
    float Overlay() { return w.Find("Camera")->GetComponent<mg::BrightnessOverlay>()->intensity; }
    float LookSpeed() { return w.Find("Player")->GetComponent<PlayerRotate>()->RotationSpeed(); }
    // Really asks for one vibration and returns how far the device's counter moved: 1 when it
    // buzzed, 0 when the switch held it back. Taking the difference keeps earlier buzzes out of
    // the result.
    int Buzzes() {
        int before = mg::Device::vibrationCount();
        VibrateController::Instance()->Vibrate();
        return mg::Device::vibrationCount() - before;
    }
};

}  // namespace

// Each row plays two games over one profile. The first checks the defaults, opens the window,
// makes the change and checks it; the second only loads the scene and must pass the same checks. A
// setting that is applied but not stored fails in the second game, and one that is stored but not
// applied fails in the first.
TEST(OptionsWindow, EachControlChangesWhatItNamesAndTheChoiceOutlivesARestart) {
    struct Row {
        const char* what;
        // Called with the window already shown. An ASSERT inside the lambda leaves only the
        // lambda, so expect still runs after a failed press and reports its own failures too.
        std::function<void(OptionsUIControllerGameRun&)> change;
        // Run in the game where the change was made, and again after a restart, where only the
        // stored profile carries it and the window has not been opened.
        std::function<void(OptionsUIControllerGameRun&, bool restarted)> expect;
    };
    const Row rows[] = {
        {"music off", [](OptionsUIControllerGameRun& g) { ASSERT_TRUE(g.Press(kWindow + "Music")); },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("Music").isOn());
             // A switched-off mixer reads -80 dB. The other mixer staying at 0 shows that the two
             // switches do not touch each other.
             EXPECT_EQ(g.Db(true), -80.f);
             EXPECT_EQ(g.Db(false), 0.f);
             EXPECT_EQ(mg::Preferences::GetString("MusicEnable"), "OFF");
         }},
        {"music off and on again: 0 dB, not the stored level",
         [](OptionsUIControllerGameRun& g) {
             // Written straight to the profile, past the window. With the default level the mixer
             // would read 0 dB both after the switch and after a restart, and the two sources of
             // the level could not be told apart.
             mg::Preferences::SetFloat("MusicVolume", 12.f);
             ASSERT_TRUE(g.Press(kWindow + "Music"));
             ASSERT_TRUE(g.Press(kWindow + "Music"));
         },
         [](OptionsUIControllerGameRun& g, bool restarted) {
             EXPECT_TRUE(g.toggle("Music").isOn());
             EXPECT_EQ(mg::Preferences::GetString("MusicEnable"), "ON");
             // The switch gives 0 dB; the stored level (12 − 20) comes back with the next start.
             EXPECT_EQ(g.Db(true), restarted ? -8.f : 0.f);
         }},
        {"effects off", [](OptionsUIControllerGameRun& g) { ASSERT_TRUE(g.Press(kWindow + "Effects")); },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("Effects").isOn());
             EXPECT_EQ(g.Db(false), -80.f);
             EXPECT_EQ(g.Db(true), 0.f);
             EXPECT_EQ(mg::Preferences::GetString("SoundsEnable"), "OFF");
         }},
        {"vibration off", [](OptionsUIControllerGameRun& g) { ASSERT_TRUE(g.Press(kWindow + "Vibrate")); },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("Vibrate").isOn());
             EXPECT_EQ(mg::Preferences::GetString("Vibrate"), "OFF");
             EXPECT_EQ(g.Buzzes(), 0);
             // The warnings buzz through the vibration: their switch keeps its state, greyed.
             EXPECT_TRUE(g.toggle("TouchWarnings").isOn());
             EXPECT_FALSE(g.toggle("TouchWarnings").interactable);
             // The bound is loose on purpose of the check: any alpha under one half counts as
             // greyed, for the label's text here and for the switch's own picture below.
             EXPECT_LT(g.w.Find(kWindow + "TouchWarningsLabel/Text")->GetComponent<mg::Text>()->color.a,
                       0.5f);
             EXPECT_LT(g.w.Find(kWindow + "TouchWarnings")->GetComponent<mg::Image>()->color.a, 0.5f);
             // The setting reads inactive although its own switch is still on, so it depends on
             // the vibration switch as well.
             EXPECT_FALSE(TouchWarningSetting::Active());
         }},
        {"warnings by touch off",
         [](OptionsUIControllerGameRun& g) {
             // The state before the change is the counterpart of the greyed look in the row above:
             // usable, with a fully opaque label.
             EXPECT_TRUE(g.toggle("TouchWarnings").interactable);
             EXPECT_EQ(g.w.Find(kWindow + "TouchWarningsLabel/Text")->GetComponent<mg::Text>()->color.a, 1.f);
             ASSERT_TRUE(g.Press(kWindow + "TouchWarnings"));
         },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("TouchWarnings").isOn());
             EXPECT_EQ(mg::Preferences::GetString("TouchWarnings"), "OFF");
             EXPECT_FALSE(TouchWarningSetting::Active());
             EXPECT_EQ(g.Buzzes(), 1) << "other buzzes go on";
         }},
        {"sound captions off",
         [](OptionsUIControllerGameRun& g) {
             EXPECT_FALSE(mg::Preferences::HasKey("SoundCaptions")) << "showing the window stores nothing";
             ASSERT_TRUE(g.Press(kWindow + "Captions"));
         },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("Captions").isOn());
             EXPECT_EQ(mg::Preferences::GetString("SoundCaptions"), "OFF");
             EXPECT_FALSE(CaptionSetting::Enabled());
         }},
        {"why you died off: the game-over window keeps the reason to itself",
         [](OptionsUIControllerGameRun& g) {
             EXPECT_TRUE(g.toggle("DeathReason").isOn());
             EXPECT_FALSE(mg::Preferences::HasKey("WhyYouDied")) << "showing the window stores nothing";
             ASSERT_TRUE(g.Press(kWindow + "DeathReason"));
         },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FALSE(g.toggle("DeathReason").isOn());
             // The fallback of 1 differs from the wanted 0, so a key that was never written fails
             // here. This choice is stored as a number, unlike the ON and OFF strings of the other
             // switches.
             EXPECT_EQ(mg::Preferences::GetInt("WhyYouDied", 1), 0);
             g.options().Hide();  // the window stops time while it is up
             // The cause carries a clue, so there is a reason the window could show and the switch
             // has something to hold back.
             g.hub().GameOver(DeathCause{DeathType::Maulgrim, HuntClue::HeardNoise});
             g.w.Seconds(2.1f);
             // Checked before the reason line, because under a closed panel that line would count
             // as inactive whatever the setting says.
             EXPECT_TRUE(g.Active("EndWindows/GameOver/Panel"));
             EXPECT_FALSE(g.Active("EndWindows/GameOver/Panel/Window/Reason"));
         }},
        {"brightness up", [](OptionsUIControllerGameRun& g) { g.slider("Brightness").SetValue(2.2f); },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FLOAT_EQ(g.slider("Brightness").value(), 2.2f);
             // The slider, the overlay and the profile must agree on 2.2, which is well away from
             // the starting 1.5, so an ignored change cannot pass.
             EXPECT_FLOAT_EQ(g.Overlay(), 2.2f);
             EXPECT_FLOAT_EQ(mg::Preferences::GetFloat("BrightnessVolume"), 2.2f);
         }},
        {"sensitivity down, cut to two decimals",
         [](OptionsUIControllerGameRun& g) { g.slider("Sensitivity").SetValue(0.318f); },
         [](OptionsUIControllerGameRun& g, bool) {
             EXPECT_FLOAT_EQ(g.slider("Sensitivity").value(), 0.31f);
             EXPECT_FLOAT_EQ(mg::Preferences::GetFloat("SensitivityVolume"), 0.31f);
             // The speed is ten times the kept sensitivity: 0.31 gives 3.1. The uncut 0.318 would
             // give 3.18, so this also shows that the player gets the cut value.
             EXPECT_FLOAT_EQ(g.LookSpeed(), 3.1f);
         }},
        {"Russian, by tapping the language slider's right end",
         [](OptionsUIControllerGameRun& g) {
             mg::GameObject* language = g.w.Find(kWindow + "Language");
             mg::Rect r = mg::UISystem::Current()->ScreenRect(*language);
             // The point lies 2 units inside the right edge at half height: still within the
             // rectangle, so the tap lands, and near enough to the end for the slider to settle on
             // 1.
             mg::UISystem::Current()->Tap({r.x + r.width - 2.f, r.y + r.height * 0.5f});
         },
         [](OptionsUIControllerGameRun& g, bool) {
             g.hub().ShownOptions();  // the words are set as the window shows
             EXPECT_EQ(g.slider("Language").value(), 1.f);
             EXPECT_FALSE(Localization::Instance()->English());
             EXPECT_EQ(mg::Preferences::GetString("EnglishLocalization"), "No");
             EXPECT_EQ(g.Label("MusicLabel"), "Музыка");
             EXPECT_EQ(g.Label("EffectsLabel"), "Звуковые эффекты");
             EXPECT_EQ(g.Label("DeathReasonLabel"), "Причина смерти");
             EXPECT_EQ(g.Label("CaptionsLabel"), "Субтитры звуков");
             EXPECT_EQ(g.Label("TouchWarningsLabel"), "Тактильные сигналы");
             EXPECT_EQ(g.w.Find(kWindow + "MainMenu/Label")->GetComponent<mg::Text>()->text, "Главное меню");
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Declared outside the inner block, so it survives the first game and hands its stored
        // values to the second. Each row gets a new one, so no choice leaks into the next row.
        mgtest::MemoryPreferences profile;
        // The device is reached through static calls, so its state would otherwise carry over from
        // the previous row. It is not reset between the two games of one row.
        mg::Device::ResetForTests();
        {
            // The inner block destroys this game before the second one is built, so the static
            // instances read below belong to one game at a time.
            OptionsUIControllerGameRun g;
            // A fresh profile: everything on, the defaults in place.
            EXPECT_EQ(g.Db(true), 0.f);
            EXPECT_FLOAT_EQ(g.Overlay(), 1.5f);
            EXPECT_FLOAT_EQ(g.LookSpeed(), 3.25f);  // the look's own until a sensitivity is chosen
            EXPECT_EQ(g.Buzzes(), 1);
            g.hub().ShownOptions();
            EXPECT_EQ(g.Label("MusicLabel"), "Music");
            EXPECT_EQ(g.Label("CaptionsLabel"), "Sound captions");
            EXPECT_EQ(g.Label("TouchWarningsLabel"), "Warnings by touch");
            r.change(g);
            r.expect(g, false);
        }
        OptionsUIControllerGameRun again;
        // The window must still be closed here. What expect finds next was therefore applied by
        // loading the scene, not by opening the window.
        EXPECT_FALSE(again.options().IsShown());
        r.expect(again, true);
    }
}

// Calls ChangeSensitivity directly and compares the three places where the value ends up: the
// profile, the slider and the event. All of them must hold the cut value, not the given one.
TEST(OptionsWindow, SensitivityIsCutToTwoDecimalsTowardZero) {
    struct Row {
        float given, kept;
    };
    mgtest::MemoryPreferences profile;
    OptionsUIControllerGameRun g;
    std::vector<float> heard;
    // The lambda keeps a reference to heard, which is declared first and so is destroyed after the
    // subscription object.
    auto listen = SensitivityController::OnSensitivityChanged.Subscribe([&](float v) { heard.push_back(v); });
    // 0.456 must give 0.45, where rounding would give 0.46, and 0.999 must not become 1. The float
    // nearest to 0.29 lies slightly below it, so multiplying by 100 in double precision and
    // truncating would yield 0.28. 1 stays whole and 0.004 drops to 0.
    for (Row r :
         {Row{0.456f, 0.45f}, Row{0.29f, 0.29f}, Row{0.999f, 0.99f}, Row{1.f, 1.f}, Row{0.004f, 0.f}}) {
        heard.clear();
        g.options().ChangeSensitivity(r.given);
        EXPECT_FLOAT_EQ(mg::Preferences::GetFloat("SensitivityVolume"), r.kept) << r.given;
        EXPECT_FLOAT_EQ(g.slider("Sensitivity").value(), r.kept) << r.given;
        // The slider is left at the cut value as well, and exactly one event shows that moving it
        // does not report the change a second time. It is an ASSERT because heard[0] is read next.
        ASSERT_EQ(heard.size(), 1u) << r.given;
        EXPECT_FLOAT_EQ(heard[0], r.kept) << r.given;
    }
}

TEST(OptionsWindow, InTheGameItStopsTimeAndLeavingItRestoresTimeSavesTheSceneAndReportsTheSettings) {
    // The Back button and the panel that holds the window are equal ways out: both must restore
    // time, save the scene and send the same events.
    for (const std::string& back : {kWindow + "Back", std::string("Options/Panel")}) {
        SCOPED_TRACE(back);
        mgtest::MemoryPreferences profile;
        OptionsUIControllerGameRun g;
        ASSERT_TRUE(g.Press("Canvas/Screen/Play/Options"));
        EXPECT_TRUE(g.options().IsShown());
        EXPECT_EQ(mg::Time::timeScale(), 0.f);
        ASSERT_TRUE(g.Press(kWindow + "Music"));
        ASSERT_TRUE(g.Press(kWindow + "Vibrate"));
        g.slider("Brightness").SetValue(2.f);
        g.slider("Sensitivity").SetValue(0.3f);
        g.slider("Language").SetValue(1.f);
        g.w.Frames(5);  // time stands while the window is up
        // Drops whatever opening the window and moving the controls has sent, so the list below
        // holds only what leaving the window sends.
        mg::AnalyticsClient::ClearSentEvents();

        ASSERT_TRUE(g.Press(back));
        EXPECT_FALSE(g.options().IsShown());
        EXPECT_EQ(mg::Time::timeScale(), 1.f);
        EXPECT_EQ(mg::Preferences::GetString("SceneNumber"), "SC_Game");
        // An event either carries a number or has none; the switches and the language put their
        // state into the id instead.
        struct Sent {
            std::string id;
            std::optional<float> value;
        };
        // The order counts, because the lists are compared index by index: the tap first, then the
        // settings. Sounds was never touched and is still reported as On, so leaving reports the
        // current state and not just the changes.
        const std::vector<Sent> expected = {
            {"TapButton:MainMenu:OptionBackButton", {}},
            {"SettingsSet:Language:Russian", {}},
            {"SettingsSet:Music:Off", {}},
            {"SettingsSet:Vibration:Off", {}},
            {"SettingsSet:Sounds:On", {}},
            {"SettingsSet:Brightness", 2.f},
            {"SettingsSet:Sensitivity", 0.3f},
        };
        const auto& sent = mg::AnalyticsClient::SentEvents();
        // Must stop the test on a mismatch, since the loop indexes sent by the size of expected.
        ASSERT_EQ(sent.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sent[i].eventId, expected[i].id) << i;
            EXPECT_EQ(sent[i].value.has_value(), expected[i].value.has_value()) << i;
            // Whether a value is present is compared one line above; the numbers are read only
            // when both sides have one, so a mismatch is reported without dereferencing an empty
            // optional.
            if (sent[i].value && expected[i].value) {
                EXPECT_FLOAT_EQ(*sent[i].value, *expected[i].value) << i;
            }
        }
        Localization::Instance()->ChangeLanguage(true);
    }
}

TEST(OptionsWindow, TheMainMenuButtonLeavesForTheMenuAndACutScenePutsTheWindowAway) {
    mgtest::MemoryPreferences profile;
    {
        OptionsUIControllerGameRun g;
        g.hub().ShownOptions();
        // A cut scene closes the open window without a tap, and time has to run again just as
        // after the Back button.
        g.hub().OnCatSceneStart();
        EXPECT_FALSE(g.options().IsShown());
        EXPECT_EQ(mg::Time::timeScale(), 1.f);
        // Put away behind the loading screen, never opened: the game stays paused.
        mg::Time::SetTimeScale(0.f);
        g.options().Hide();
        EXPECT_EQ(mg::Time::timeScale(), 0.f);
        mg::Time::SetTimeScale(1.f);
        g.hub().ShownOptions();
        ASSERT_TRUE(g.Press(kWindow + "MainMenu"));
        // Leaving takes an unknown number of frames, so the loop stops as soon as the menu scene
        // is there. The limit of 60 turns a change that never comes into a failed check below
        // instead of an endless loop.
        for (int i = 0; i < 60 && g.w.scenes().GetSceneByName("SC_MainMenu") == nullptr; ++i)
            g.w.Frames(1);
        // The list has to hold the menu alone, which also shows that the game scene was unloaded.
        EXPECT_EQ(g.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_MainMenu"});
    }
    // The menu's own window: no way to the menu, and time keeps running.
    OptionsUIControllerGameRun g;
    // Called before the window is shown. It does more than hide the button: ShownOptions then
    // leaves time running, whereas in the game it sets the time scale to 0.
    g.options().HideMainMenuBtn();
    g.hub().ShownOptions();
    EXPECT_FALSE(g.Active(kWindow + "MainMenu"));
    EXPECT_EQ(mg::Time::timeScale(), 1.f);
}

// Only the music label was given a picture per language in the scene. The window is never opened
// here, so the pictures must be right from loading and must follow the language while the window
// is closed.
TEST(OptionsWindow, ALabelWithItsOwnPicturesFollowsTheLanguageAndTheOthersKeepTheirPlates) {
    mgtest::MemoryPreferences profile;
    OptionsUIControllerGameRun g;
    auto sprite = [&g](const std::string& name) {
        return g.w.Find(kWindow + name)->GetComponent<mg::Image>()->sprite;
    };
    EXPECT_EQ(sprite("MusicLabel"), "sprites/test/music_en.png");
    EXPECT_EQ(sprite("MainMenu"), "sprites/ui/button_wide.png");
    Localization::Instance()->ChangeLanguage(false);
    // No frame runs between the language change and this check, so the picture has to be replaced
    // within the call itself.
    EXPECT_EQ(sprite("MusicLabel"), "sprites/test/music_ru.png");
    EXPECT_EQ(sprite("MainMenu"), "sprites/ui/button_wide.png");
    EXPECT_EQ(sprite("EffectsLabel"), "");
    Localization::Instance()->ChangeLanguage(true);
}

// Each Show takes one callback and may call it once. Yes leaves the window up for the caller's
// scene change, while No closes it at once.
TEST(ExitPopup, YesAnswersAndStaysNoAnswersAndCloses) {
    mgtest::MemoryPreferences profile;
    OptionsUIControllerGameRun g;
    const std::string panel = "ExitPopup/Panel";
    EXPECT_FALSE(g.Active(panel));
    struct Row {
        const char* button;
        bool answer, staysOpen;
    };
    for (Row r : {Row{"Yes", true, true}, Row{"No", false, false}}) {
        SCOPED_TRACE(r.button);
        std::vector<bool> answers;
        g.popup().Show([&answers](bool yes) { answers.push_back(yes); });
        EXPECT_TRUE(g.Active(panel));
        ASSERT_TRUE(g.Press(panel + "/Window/" + r.button));
        EXPECT_EQ(answers, std::vector<bool>{r.answer});
        EXPECT_EQ(g.Active(panel), r.staysOpen);
        // One question, one answer: a second tap while the scene changes asks nobody.
        if (r.staysOpen) {
            // The press still finds the button, so it is the window that drops the second answer
            // and not a button that has stopped reacting.
            ASSERT_TRUE(g.Press(panel + "/Window/" + r.button));
        }
        EXPECT_EQ(answers.size(), 1u);
        // After Yes this closes the window for the next row; after No it is already closed and the
        // call must do no harm.
        g.popup().Hide();
    }
}

// Plays the question twice in one game, first answered No and then Yes, so it also shows that a
// refusal leaves the restart button working.
TEST(GameOverWindow, RestartingTheGameWithProgressAsksFirstAndRestartsOnlyOnYes) {
    mgtest::MemoryPreferences profile;
    OptionsUIControllerGameRun g;
    auto& quests = mgtest::AddStandIn<mgtest::StandInQuests>(g.w.engine(), "Quests");
    // Stored progress in this key is what makes the restart ask first; without it the game
    // restarts at once.
    mg::Preferences::SetString("ChapterOne", "Done");
    g.hub().GameOver(DeathCause{});
    g.w.Seconds(2.1f);
    const std::string restart = "EndWindows/GameOver/Panel/Window/RestartGame";
    ASSERT_TRUE(g.Press(restart));
    EXPECT_TRUE(g.Active("ExitPopup/Panel"));
    ASSERT_TRUE(g.Press("ExitPopup/Panel/Window/No"));
    // Gives a wrongly started restart time to show up before the checks that nothing was reset or
    // loaded.
    g.w.Frames(2);
    EXPECT_FALSE(g.Active("ExitPopup/Panel"));
    EXPECT_TRUE(g.Active("EndWindows/GameOver/Panel"));
    EXPECT_EQ(quests.resets, 0);
    EXPECT_EQ(g.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_Game"});

    ASSERT_TRUE(g.Press(restart));
    ASSERT_TRUE(g.Press("ExitPopup/Panel/Window/Yes"));
    g.w.Frames(1);
    // Exactly one reset over both presses: the refused one must not have been kept and carried out
    // late.
    EXPECT_EQ(quests.resets, 1);
    EXPECT_EQ(g.w.scenes().LoadedSceneNames(), std::vector<std::string>{"SC_Loading"});
}
