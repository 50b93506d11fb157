/*
 * Builds the shared player scene as JSON and wraps it in a world that is ready for input.
 * PlayerWorld resets the device, loads the scene and runs a frame, in that order; after that tests
 * steer with Stick. FollowCorners and Revive are separate helpers for scripted walks and for going
 * on after a death.
 */
#include "Player/PlayerFixture.h"

#include "Core/MonoHelper.h"
#include "Platform/Device/Device.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Player/PlayerController.h"
#include "Player/PlayerInteraction.h"

namespace mgtest {

mg::Json PlayerScene(const mg::Json& extraObjects) {
    const std::string step = MAULGRIM_TEST_FIXTURES "/audio/tone_1s.wav";
    // A voice set without lines is a content error, so the fixture's player has one line in each language.
    const mg::Json voices = {{"_voicesEn", mg::Json::array({step})}, {"_voicesRu", mg::Json::array({step})}};
    // The floor box is 0.2 high and centred at -0.1, so its top is at y 0. The capsule is 1.8 high
    // around 0.9, which puts the player's feet at the same height.
    mg::Json objects = mg::Json::array({
        {{"name", "Floor"},
         {"position", {0, -0.1, 0}},
         {"components", {{{"type", "BoxCollider"}, {"size", {100, 0.2, 100}}}}}},
        {{"name", "Player"},
         {"tag", "Player"},
         {"layer", 10},
         {"components",
          {{{"type", "CharacterController"},
            {"center", {0, 0.9, 0}},
            {"radius", 0.3},
            {"height", 1.8},
            {"stepOffset", 0.3},
            {"skinWidth", 0.05}},
           {{"type", "AudioSource"}, {"playOnAwake", false}},
           {{"type", "FirstPersonController"}, {"m_FootstepSounds", {step, step}}, {"m_StepInterval", 2.0}},
           {{"type", "PlayerRotate"}, {"_camera", "Player/Camera"}},
           {{"type", "PlayerInteraction"}, {"_layerMask", ~(1 << 10)}},
           {{"type", "PlayerAnimations"}, {"_lamp", "Player/Camera/Lamp"}},
           {{"type", "PlayerAudioController"},
            {"_audioSource3", "Player/Body"},
            {"_breathSound", step},
            {"_heartSound", step},
            {"_pickUpVoices", voices},
            {"_lockedVoices", voices},
            {"_stuckVoices", voices}},
           {{"type", "PlayerController"}}}},
         {"children",
          {{{"name", "Camera"},
            {"tag", "MainCamera"},
            {"position", {0, 1.6, 0}},
            {"components", {{{"type", "Camera"}}}},
            {"children", {{{"name", "Lamp"}}}}},
           {{"name", "Body"}, {"components", {{{"type", "AudioSource"}, {"playOnAwake", false}}}}}}}},
    });
    // Extra objects go after the floor and the player; an empty array adds nothing.
    for (const auto& o : extraObjects)
        objects.push_back(o);
    return {{"objects", objects}};
}

PlayerWorld::PlayerWorld(const mg::Json& extraObjects) {
    // Clears counts such as vibrations left by an earlier world, and comes before the load so that
    // it cannot wipe anything the new scene does.
    mg::Device::ResetForTests();
    w.Load("Player", PlayerScene(extraObjects));
    w.Frames(1);
}

PlayerWorld::~PlayerWorld() {
    // A destructor's body runs before the members are destroyed, so w still exists while the axes
    // go back to zero.
    Stick(0.f, 0.f);
}

void PlayerWorld::Stick(float x, float y) {
    if (auto* input = mg::InputSystem::Current()) {
        // Both axes use one source name, so a new call replaces the held value instead of adding
        // to it. Without a current input system the call does nothing.
        input->SetAxisSource("Horizontal", "test", x);
        input->SetAxisSource("Vertical", "test", y);
    }
}

bool FollowCorners(const std::vector<mg::Vector3>& corners, std::size_t& corner, mg::Vector3& position,
                   float distance) {
    // One step can pass several corners. From 0 with corners at 3 and 5 and a distance of 4, it
    // reaches 3, has 1 left and stops at 4 with `corner` at 1, so it returns false. The caller
    // keeps `corner` for the next step.
    while (distance > 0.f && corner < corners.size()) {
        const mg::Vector3 to = corners[corner];
        const float d = mg::Math::Distance(position, to);
        if (d <= distance) {
            position = to;
            distance -= d;
            ++corner;
        } else {
            // Here d is greater than a positive distance, so the division cannot be by zero and
            // the step ends short of the corner.
            position += (to - position) * (distance / d);
            distance = 0.f;
        }
    }
    return corner >= corners.size();
}

void Revive(PlayerController& player) {
    std::string error;
    // Writes just the death flag. Other effects of Death, such as the disabled mover, are not
    // undone by this call.
    mg::SceneLoader::WriteField(player, "_isDead", false, error);
}

}  // namespace mgtest
