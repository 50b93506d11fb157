/*
 * Drives the mixer and distance commands against a running test house and compares their answers
 * with the audio and scene objects themselves. Commands go in as JSON and the driver's last result
 * comes back, so accepted and refused ones are checked in the same way.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "App/GameRuntime.h"
#include "App/ScriptDriver.h"
#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

using nlohmann::json;

namespace {

// Starts the house and keeps it for one test. The members are built in this order because the
// driver is constructed from the runtime and the stream, and they are destroyed in reverse.
struct AudioCommandsHouseRun {
    GameRuntime runtime{[] {
        RuntimeOptions o;
        o.memoryPreferences = true;
        o.startScene = "TestHouse";
        return o;
    }()};
    std::ostringstream out;
    ScriptDriver driver{runtime, out};

    AudioCommandsHouseRun() {
        std::string error;
        EXPECT_TRUE(runtime.Start(&error)) << error;
        driver.RunFrames(2);
    }
    // Runs one command and returns its reply, which is a result or an error.
    json Do(const json& command) {
        driver.Execute(command.dump());
        return driver.lastResult();
    }
};

}  // namespace

// Loudness runs solo a part of the mix through a mixer parameter and ask how near the Maulgrim
// is; a wrong name must say so rather than leave the part playing.
TEST(AudioCommands, MixerMutesAGroupAndDistanceIsMeasuredFromTheEar) {
    AudioCommandsHouseRun r;
    json muted = r.Do({{"cmd", "mixer"}, {"mixer", "Mixers/Effects"}, {"param", "EnemyVolume"}, {"db", -80}});
    EXPECT_EQ(muted["type"], "result") << muted;
    float db = 0.f;
    ASSERT_TRUE(mg::AudioMixer::Load("Mixers/Effects")->GetFloat("EnemyVolume", db));
    EXPECT_EQ(db, -80.f);
    mg::GameObject* steps = r.driver.FindObject("TestHouse:Enemy/Steps");
    ASSERT_NE(steps, nullptr);
    // At -80 dB the gain is 10^(-80/20) = 0.0001, well under this limit, so the command reached
    // the source and not just the stored parameter.
    EXPECT_LT(steps->GetComponent<mg::AudioSource>()->EffectiveVolume(), 1e-3f);

    json near = r.Do({{"cmd", "distance"}, {"path", "TestHouse:Enemy"}});
    ASSERT_EQ(near["type"], "result") << near;
    // The expected distance runs to the player's camera, not to the player's root.
    const mg::Vector3 enemy = r.driver.FindObject("TestHouse:Enemy")->transform().position();
    const mg::Vector3 ear = r.driver.FindObject("TestHouse:Player/Camera")->transform().position();
    EXPECT_NEAR(near["m"].get<float>(), glm::length(enemy - ear), 1e-3f);

    // Each row spoils one thing: an unknown mixer or parameter, a level one step below the
    // accepted -80, one above the range, a missing object, and a path without its scene.
    const json wrong[] = {
        {{"cmd", "mixer"}, {"mixer", "Mixers/Nowhere"}, {"param", "EnemyVolume"}, {"db", -80}},
        {{"cmd", "mixer"}, {"mixer", "Mixers/Effects"}, {"param", "LoudVolume"}, {"db", -80}},
        {{"cmd", "mixer"}, {"mixer", "Mixers/Effects"}, {"param", "EnemyVolume"}, {"db", -81}},
        {{"cmd", "mixer"}, {"mixer", "Mixers/Effects"}, {"param", "EnemyVolume"}, {"db", 21}},
        {{"cmd", "distance"}, {"path", "TestHouse:Nobody"}},
        {{"cmd", "distance"}, {"path", "Enemy"}},
    };
    {
        mg::LogCapture log;  // the mixer loader logs what it could not find, too
        for (const json& c : wrong)
            EXPECT_EQ(r.Do(c)["type"], "error") << c;
    }
    // Read again because two of the refused commands name this very parameter.
    ASSERT_TRUE(mg::AudioMixer::Load("Mixers/Effects")->GetFloat("EnemyVolume", db));
    EXPECT_EQ(db, -80.f) << "a refused command leaves the mixer as it was";
}
