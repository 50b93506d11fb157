/*
 * Follows the language choice from its source to the things that show it. The first tests settle
 * where the language comes from: a stored flag if there is one, else the device language. Later
 * ones switch it with ChangeLanguage, which stores the flag and then raises OnChangeLocalization,
 * and see which components react at once, which wait until they are enabled again and which stay
 * as they are. Phone sets up preferences, device language and engine in that order, because the
 * engine's start is what makes Localization available, and takes them down in reverse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Core/LocalizatedAudio.h"
#include "Core/LocalizatedSprite.h"
#include "Core/LocalizatedText.h"
#include "Core/Localization.h"
#include "Menu/FontLocalizationUpdate.h"
#include "Menu/ImageLocalizateUpdate.h"
#include "Menu/LocalizationSpriteAnimation.h"
#include "Menu/RandomAdvice.h"
#include "Menu/TextLocalizationUpdate.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Random.h"
#include "Platform/Device/Device.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Storage/PlayerData.h"
#include "Support/TestWorld.h"

namespace {

// A fresh profile, a device language and an engine, per case.
struct Phone {
    // Must stay above the world, which may use the store for as long as it lives.
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    std::unique_ptr<mgtest::TestWorld> world;

    explicit Phone(const std::string& systemLanguage, std::optional<std::string> storedFlag = std::nullopt) {
        mg::Preferences::SetCurrent(store.get());
        mg::Device::OverrideSystemLanguage(systemLanguage);
        // With no flag given, the key stays absent, which is a different case from any stored
        // text.
        if (storedFlag) mg::Preferences::SetString(Localization::kKey, *storedFlag);
        world = std::make_unique<mgtest::TestWorld>();
    }
    ~Phone() {
        // The engine goes first, while its store and device language are still in place.
        world.reset();
        mg::Device::OverrideSystemLanguage("");
        mg::Preferences::SetCurrent(nullptr);
    }
    void Load(const char* json) { world->Load("Menu", mg::Json::parse(json)); }
    template <class T>
    T* Get(const std::string& path) {
        // A missing object and a missing component both give null, and most callers use the result
        // without a check.
        auto* g = world->Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
};

}  // namespace

TEST(Localization, FirstStartFollowsTheSystemLanguageAndStoresNothing) {
    // Russian, Ukrainian and Belarusian devices get Russian and the rest listed here get English.
    // The last two entries show that letter case and a region suffix do not matter: "uk_UA" is
    // read as "uk".
    const std::pair<const char*, bool> cases[] = {{"ru", false}, {"uk", false},   {"be", false},
                                                  {"en", true},  {"de", true},    {"kk", true},
                                                  {"RU", false}, {"uk_UA", false}};
    for (auto [language, english] : cases) {
        Phone d(language);
        ASSERT_NE(Localization::Instance(), nullptr);
        EXPECT_EQ(Localization::Instance()->English(), english) << language;
        // The guess is not saved, so a key in the store means that a language was set on purpose.
        EXPECT_FALSE(mg::Preferences::HasKey(Localization::kKey)) << language;
    }
}

TEST(Localization, AStoredFlagWinsAndOnlyYesMeansEnglish) {
    // The match is exact, including case. A stored "yes" on an English device gives Russian; it
    // does not fall back to the device language.
    const std::pair<const char*, bool> cases[] = {
        {"Yes", true}, {"No", false}, {"yes", false}, {"", false}, {"True", false}};
    // Both device languages are tried, so that a flag agreeing with the device by chance cannot
    // pass for one that overrides it.
    for (const char* system : {"en", "ru"})
        for (auto [stored, english] : cases) {
            Phone d(system, stored);
            EXPECT_EQ(Localization::Instance()->English(), english) << system << " / '" << stored << "'";
        }
}

TEST(Localization, ChangeLanguageStoresTheFlagAndNotifiesOnce) {
    Phone d("ru");
    int raised = 0;
    auto sub = Localization::OnChangeLocalization.Subscribe([&] {
        ++raised;
        EXPECT_TRUE(Localization::Instance()->English());  // already switched when listeners run
    });
    Localization::Instance()->ChangeLanguage(true);
    EXPECT_EQ(mg::Preferences::GetString(Localization::kKey), "Yes");
    EXPECT_EQ(raised, 1);
    // Unsubscribed before switching back, as the handler expects English and would fail on the
    // next change.
    sub.Reset();
    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(mg::Preferences::GetString(Localization::kKey), "No");
    EXPECT_FALSE(Localization::Instance()->English());
}

TEST(Localization, PairsReadTheCurrentLanguage) {
    for (bool english : {true, false}) {
        Phone d("en", english ? "Yes" : "No");
        LocalizatedText text("Привет", "Hello");  // Russian first when built in code
        // Sprites and clips take English first, the reverse of the text pair above. The arguments
        // have the same type, so a swapped pair would still compile.
        LocalizatedSprite sprite("sprites/en.png", "sprites/ru.png");
        auto en = mg::AudioClip::FromPcm("line_en", {});
        auto ru = mg::AudioClip::FromPcm("line_ru", {});
        LocalizatedAudio audio(en, ru);
        EXPECT_EQ(text.ToString(), english ? "Hello" : "Привет");
        EXPECT_EQ(text.EngText(), "Hello");
        EXPECT_EQ(text.RusText(), "Привет");
        EXPECT_EQ(sprite.Sprite(), english ? "sprites/en.png" : "sprites/ru.png");
        EXPECT_EQ(audio.Audio(), english ? en : ru);
    }
}

namespace {
// Title carries two components that listen for a language change, one for the text and one for the
// font. Hidden has the same two but starts inactive, and Label has an image that does not listen.
const char* kOptionsWindow = R"({"objects":[
  {"name":"Title","components":[{"type":"Text"},
    {"type":"TextLocalizationUpdate","_text":{"_textEn":"Options","_textRu":"Настройки"}},
    {"type":"FontLocalizationUpdate","_fontEn":"fonts/en.ttf","_fontRu":"fonts/ru.ttf"}]},
  {"name":"Hidden","active":false,"components":[{"type":"Text"},
    {"type":"TextLocalizationUpdate","_text":{"_textEn":"Back","_textRu":"Назад"}},
    {"type":"FontLocalizationUpdate","_fontEn":"fonts/en.ttf","_fontRu":"fonts/ru.ttf"}]},
  {"name":"Label","components":[{"type":"Image"},
    {"type":"ImageLocalizateUpdate","_localizatedSprite":{"_imageEn":"ui/music_en.png","_imageRu":"ui/music_ru.png"}}]}
]})";
}  // namespace

TEST(Localization, SwitchingAtRunTimeRetextsAndRefontsEnabledLabelsButNotImages) {
    Phone d("en");
    d.Load(kOptionsWindow);
    auto* title = d.Get<mg::Text>("Title");
    auto* label = d.Get<mg::Image>("Label");
    int changed = 0;
    // Subscribed after the load, so the text set when the label was first enabled is not counted
    // and one switch gives exactly 1.
    auto sub =
        d.Get<TextLocalizationUpdate>("Title")->OnInfoTextChangedByLocalization.Subscribe([&] { ++changed; });
    EXPECT_EQ(title->text, "Options");
    EXPECT_EQ(title->font, "fonts/en.ttf");
    EXPECT_EQ(label->sprite, "ui/music_en.png");

    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(title->text, "Настройки");
    EXPECT_EQ(title->font, "fonts/ru.ttf");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(d.Get<TextLocalizationUpdate>("Title")->CurrentLocalizatedText(), "Настройки");
    EXPECT_EQ(label->sprite, "ui/music_en.png") << "an enabled image keeps its sprite";
    // A disabled label was never shown and does not listen.
    EXPECT_EQ(d.Get<mg::Text>("Hidden")->text, "");

    // The image picks its sprite when it is enabled, so turning the object off and on is what
    // brings in the new language.
    d.world->Find("Label")->SetActive(false);
    d.world->Find("Label")->SetActive(true);
    EXPECT_EQ(label->sprite, "ui/music_ru.png");
    d.world->Find("Hidden")->SetActive(true);
    EXPECT_EQ(d.Get<mg::Text>("Hidden")->text, "Назад");
    EXPECT_EQ(d.Get<mg::Text>("Hidden")->font, "fonts/ru.ttf");
}

TEST(Localization, DisabledOrDestroyedLabelsStopListening) {
    Phone d("en");
    // Taken once the engine exists but before the scene loads, so it leaves out the handlers that
    // the labels add.
    std::size_t before = Localization::OnChangeLocalization.HandlerCount();
    d.Load(kOptionsWindow);
    std::size_t listening = Localization::OnChangeLocalization.HandlerCount();
    d.world->Find("Title")->SetActive(false);
    // Title's text and font components each drop their handler as soon as the object is disabled.
    EXPECT_EQ(Localization::OnChangeLocalization.HandlerCount(), listening - 2);
    Localization::Instance()->ChangeLanguage(false);
    EXPECT_EQ(d.Get<mg::Text>("Title")->text, "Options");
    d.world->engine().Destroy(d.world->Find("Title"));
    // Lets the destruction finish before the next change is raised.
    d.world->Frames(1);
    Localization::Instance()->ChangeLanguage(true);  // nothing dangles
    // Dropping the world early allows a count after the teardown. Phone's destructor resets it
    // again, which does nothing on an empty pointer.
    d.world.reset();
    EXPECT_EQ(Localization::OnChangeLocalization.HandlerCount(), before);
}

TEST(Localization, SpriteAnimationTellsItsControllerTheLanguageOnEnable) {
    Phone d("ru");
    // The logo starts inactive so that the animator has its controller, with the "En" parameter,
    // before the localizing component is enabled for the first time.
    d.Load(R"({"objects":[{"name":"Logo","active":false}]})");
    auto* logo = d.world->Find("Logo");
    std::string error;
    auto controller = mg::AnimatorController::FromJson(
        mg::Json::parse(R"({"parameters":[{"name":"En","type":"bool"}],"states":[{"name":"Idle"}]})"), ".",
        "test", error);
    ASSERT_TRUE(controller) << error;
    auto* anim = logo->AddComponent<mg::Animator>();
    anim->SetController(controller);
    auto* localized = logo->AddComponent<LocalizationSpriteAnimation>();
    logo->SetActive(true);
    EXPECT_FALSE(anim->GetBool("En"));
    EXPECT_FALSE(localized->en());
    Localization::Instance()->ChangeLanguage(true);
    EXPECT_FALSE(anim->GetBool("En")) << "follows only when enabled again";
    logo->SetActive(false);
    logo->SetActive(true);
    EXPECT_TRUE(anim->GetBool("En"));
    EXPECT_TRUE(localized->en());
}

TEST(Localization, RandomAdviceShowsOneTipInTheLanguageOfThatMoment) {
    // The stored "No" outweighs the English device, so Russian tips are expected.
    Phone d("en", "No");
    // The seed makes the pick repeatable, but the check accepts any of the three tips, so it does
    // not depend on how the generator draws.
    mg::Random::Seed(7);
    d.Load(R"({"objects":[{"name":"Tip","components":[{"type":"Text"},{"type":"RandomAdvice","_texts":[
        {"_textEn":"Hide under a bed","_textRu":"Спрячьтесь под кровать"},
        {"_textEn":"Light the lamp","_textRu":"Зажгите лампу"},
        {"_textEn":"Do not run","_textRu":"Не бегите"}]}]}]})");
    std::string shown = d.Get<mg::Text>("Tip")->text;
    EXPECT_TRUE(shown == "Спрячьтесь под кровать" || shown == "Зажгите лампу" || shown == "Не бегите")
        << shown;
    // The tip must stay as it is: neither translated nor drawn again when the language changes.
    Localization::Instance()->ChangeLanguage(true);
    EXPECT_EQ(d.Get<mg::Text>("Tip")->text, shown);
}

TEST(Localization, TextValueShowsTheFearWardCountAfterEachFrame) {
    Phone d("en");
    d.Load(
        R"({"objects":[{"name":"Count","components":[{"type":"Text","text":"?"},{"type":"TextValue"}]}]})");
    auto* text = d.Get<mg::Text>("Count");
    // The "?" from the scene is a marker: seeing "0" proves that the component wrote the count of
    // the new profile.
    d.world->Frames(1);
    EXPECT_EQ(text->text, "0");
    PlayerData::Instance()->SetFearWardCount(12);
    // Setting the count is not expected to change the label at once; the new number is checked
    // after a frame has run.
    d.world->Frames(1);
    EXPECT_EQ(text->text, "12");
}
