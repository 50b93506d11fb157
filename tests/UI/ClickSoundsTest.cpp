/*
 * Starts the whole game runtime on its game scene and checks that buttons named in the window
 * controllers' fields carry the click sound. Each button is found through the path stored in the
 * controller, not through a path written here, so the test follows the scene's own wiring. One
 * real press at the end shows that the sound reaches the effects source.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "App/GameRuntime.h"
#include "Core/AudioController.h"
#include "Core/UIClickAudio.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Platform/UI/UISystem.h"
#include "QuestSystems/GameActions.h"
#include "UI/BookReadUIController.h"
#include "UI/GameOverScreenUIController.h"
#include "UI/GameScreenUIController.h"
#include "UI/TaskUIController.h"
#include "UI/WinScreenUIController.h"

namespace {

// Reads the controller's field by name as a "scene:path" string, splits it at the first colon and
// looks the object up in that scene. A missing controller, field, scene or object gives null,
// which the caller's ASSERT_NE reports under the button's label.
template <class T>
mg::GameObject* ButtonOf(GameRuntime& r, const char* field) {
    auto* controller = r.engine().FindFirst<T>(true);
    if (!controller) return nullptr;
    bool found = false;
    const mg::Json value = mg::SceneLoader::ReadField(*controller, field, found);
    if (!value.is_string()) return nullptr;
    const std::string path = value.get<std::string>();
    const auto colon = path.find(':');
    mg::Scene* scene = r.engine().scenes().GetSceneByName(path.substr(0, colon));
    return scene ? scene->FindObject(path.substr(colon + 1)) : nullptr;
}

}  // namespace

// The game scene as shipped: every button the windows name clicks on the effects channel.
TEST(ClickSounds, TheGameWindowsButtonsCarryTheClickSound) {
    RuntimeOptions o;
    o.memoryPreferences = true;
    o.startScene = "SC_Game";
    GameRuntime r(o);
    std::string error;
    ASSERT_TRUE(r.Start(&error)) << error;
    // A few frames let the scene start before PlayerDriven is asked; the wait that follows is
    // capped at 900 frames, or 15 s, so a stuck opening cannot hang the run.
    for (int i = 0; i < 3; ++i)
        r.Frame(1.f / 60.f);
    // Chapter One's wake-up hides the play screen until it hands back control.
    for (int i = 0; i < 900 && GameActions::Instance() && GameActions::Instance()->PlayerDriven(); ++i)
        r.Frame(1.f / 60.f);
    struct Case {
        const char* what;
        mg::GameObject* button;
    };
    const Case cases[] = {
        {"options", ButtonOf<GameScreenUIController>(r, "_optionsButton")},
        {"task", ButtonOf<GameScreenUIController>(r, "_openTaskMangerButton")},
        {"task back", ButtonOf<TaskUIController>(r, "_backButton")},
        {"book back 2", ButtonOf<BookReadUIController>(r, "_backBtn2")},
        {"restart game", ButtonOf<GameOverScreenUIController>(r, "_restartGameButton")},
        {"restart normal", ButtonOf<WinScreenUIController>(r, "_restartNormalButton")},
        {"restart hard", ButtonOf<WinScreenUIController>(r, "_restartHardButton")},
        {"restart insane", ButtonOf<WinScreenUIController>(r, "_restartInsaneButton")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.button, nullptr);
        auto* click = c.button->GetComponent<UIClickAudio>();
        ASSERT_NE(click, nullptr);
        ASSERT_NE(click->Clip(), nullptr);
        EXPECT_EQ(click->Clip()->path(), "sounds/ui/button.ogg");
        EXPECT_FALSE(click->Clip()->empty());
    }
    // And a tap on the play screen's options button sounds it.
    auto* effects = AudioController::Instance()->SoundSource();
    // The source must be silent beforehand, or the check after the press would prove nothing.
    ASSERT_FALSE(effects->isPlaying());
    ASSERT_NE(mg::UISystem::Current()->PressWidget(*cases[0].button), nullptr);
    EXPECT_TRUE(effects->isPlaying());
}
