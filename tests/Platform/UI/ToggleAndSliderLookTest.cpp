/*
 * Checks that a toggle's mark and a slider's knob follow their controls, whether the value was
 * changed by a tap, by a setter or by a setter that sends no notice. One world is loaded once and
 * the cases act on it in turn, each followed by a frame before the look is read.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/UISystem.h"
#include "Support/TestWorld.h"

namespace {

// A switch with its mark, and a slider with its knob, on a 1280 x 720 canvas.
mg::Json ToggleAndSliderLookControls() {
    // The switch covers 0..100 both ways and the slider x 200..600, y 0..40, which is where the
    // taps below aim. The value 1.5 is halfway from 0.5 to 2.5, so the knob starts at 0.5. Mark
    // and Knob are no raycast targets, so a tap on them reaches the control.
    return mg::Json::parse(R"({"objects":[
        {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720]}],"children":[
            {"name":"Switch","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[0,0],"sizeDelta":[100,100]},{"type":"Image"},{"type":"Toggle","isOn":true}],
             "children":[{"name":"Mark","components":[{"type":"RectTransform"},{"type":"Image","raycastTarget":false},
                {"type":"ToggleGraphic"}]}]},
            {"name":"Level","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],
                "anchoredPosition":[200,0],"sizeDelta":[400,40]},{"type":"Image"},
                {"type":"Slider","minValue":0.5,"maxValue":2.5,"value":1.5}],
             "children":[{"name":"Knob","components":[{"type":"RectTransform","anchorMin":[0,0.5],"anchorMax":[0,0.5]},
                {"type":"Image","raycastTarget":false},{"type":"SliderHandle"}]}]}]}]})");
}

}  // namespace

TEST(ToggleAndSliderLook, TheMarkShowsTheSwitchAndTheKnobSitsAtTheValueHoweverTheyWereSet) {
    mgtest::TestWorld w;
    w.Load("S", ToggleAndSliderLookControls());
    w.Frames(1);
    auto* toggle = w.Find("Canvas/Switch")->GetComponent<mg::Toggle>();
    auto* mark = w.Find("Canvas/Switch/Mark")->GetComponent<mg::Image>();
    auto* slider = w.Find("Canvas/Level")->GetComponent<mg::Slider>();
    auto* knob = w.Find("Canvas/Level/Knob")->GetComponent<mg::RectTransform>();
    auto* ui = w.engine().GetSystem<mg::UISystem>();
    EXPECT_TRUE(mark->enabled());
    EXPECT_FLOAT_EQ(knob->anchorMin.x, 0.5f);

    // Both expectations describe the whole state after the action, including the control it left
    // alone.
    struct Row {
        const char* what;
        void (*act)(mg::Toggle&, mg::Slider&, mg::UISystem&);
        bool markShown;
        float knobAt;
    };
    // The order matters, since each row starts from what the one before left: the third still
    // shows the mark the second turned on. A press at x 300 is (300 - 200) / 400 = 0.25 along the
    // slider, and -3 clamps to 0.5, the left end.
    const Row rows[] = {
        {"a tap turns it off",
         [](mg::Toggle&, mg::Slider&, mg::UISystem& u) {
             u.Tap({50.f, 50.f});
         },
         false, 0.5f},
        {"set from code, silently",
         [](mg::Toggle& t, mg::Slider& s, mg::UISystem&) {
             t.SetIsOnWithoutNotify(true);
             s.SetValueWithoutNotify(2.5f);
         },
         true, 1.f},
        {"a press on the slider's left quarter",
         [](mg::Toggle&, mg::Slider&, mg::UISystem& u) {
             u.Tap({300.f, 20.f});
         },
         true, 0.25f},
        {"below the range clamps to the left end",
         [](mg::Toggle& t, mg::Slider& s, mg::UISystem&) {
             t.SetIsOn(false);
             s.SetValue(-3.f);
         },
         false, 0.f},
    };
    for (const Row& r : rows) {
        r.act(*toggle, *slider, *ui);
        w.Frames(1);
        EXPECT_EQ(mark->enabled(), r.markShown) << r.what;
        EXPECT_NEAR(knob->anchorMin.x, r.knobAt, 1e-4f) << r.what;
        // With the two anchors apart the knob would stretch between them instead of moving.
        EXPECT_EQ(knob->anchorMax.x, knob->anchorMin.x) << r.what;
    }
    // A hidden mark takes no taps from the switch under it.
    ui->Tap({50.f, 50.f});
    // The last row left the switch off and its mark disabled, so this tap must turn it on.
    EXPECT_TRUE(toggle->isOn());
}
