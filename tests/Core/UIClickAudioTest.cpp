/*
 * Checks that a click sound attached to a UI control plays through the effects source and leaves
 * the music source quiet. One canvas holds three controls, and the taps go through the UI system,
 * so the way from touch to AudioController is covered as a whole. The controls share that one
 * effects source, which is why the test stops it before it looks for a new sound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Core/AudioController.h"
#include "Core/UIClickAudio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/UISystem.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"

namespace {

// A button, a toggle and a slider side by side on one canvas.
mg::Json UIClickAudioControls() {
    return mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
            {"name":"Button","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[0,0],"sizeDelta":[100,100]},{"type":"Image"},{"type":"Button"}]},
            {"name":"Toggle","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[200,0],"sizeDelta":[100,100]},{"type":"Image"},{"type":"Toggle"}]},
            {"name":"Slider","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[400,0],"sizeDelta":[400,40]},{"type":"Image"},
                {"type":"Slider","minValue":0,"maxValue":1,"value":0}]}]}]})");
}

}  // namespace

TEST(UIClickAudio, EachControlPlaysItsClipOnTheEffectsChannelWhenUsed) {
    // Declared before the world so that it is destroyed after it, as locals go in reverse order.
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("Controls", UIClickAudioControls());
    auto* ui = w.engine().GetSystem<mg::UISystem>();
    const auto click = mg::AudioClip::Load(MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav");
    struct Case {
        const char* control;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"Button",
         [&] {
             ui->Tap({50.f, 50.f});
         }},
        {"Toggle",
         [&] {
             ui->Tap({250.f, 50.f});
         }},
        {"Slider",
         [&] {
             // The slider spans x 400 to 800, so a tap at 700 falls three quarters along it, well
             // away from its starting value of 0.
             ui->Tap({700.f, 20.f});
         }},
    };
    auto* effects = AudioController::Instance()->SoundSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        UIClickAudio* audio = UIClickAudio::Attach(*w.Find(std::string("Canvas/") + c.control), click);
        ASSERT_NE(audio, nullptr);
        // A clip still sounding from the previous control would let a silent one pass, so the
        // source is brought to rest first.
        effects->Stop();
        ASSERT_FALSE(effects->isPlaying());
        c.use();
        EXPECT_TRUE(effects->isPlaying());
        EXPECT_FALSE(AudioController::Instance()->MusicSource()->isPlaying());
    }
    // A second attach changes the clip; it does not add a second sound to every click.
    auto* button = w.Find("Canvas/Button");
    UIClickAudio::Attach(*button, nullptr);
    EXPECT_EQ(button->GetComponents<UIClickAudio>().size(), 1u);
    effects->Stop();
    // Silence here shows that the null clip replaced the old one instead of being ignored.
    ui->Tap({50.f, 50.f});
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(UIClickAudio::Attach(static_cast<mg::Component*>(nullptr), click), nullptr);
}
