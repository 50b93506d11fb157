/*
 * Exercises the mixer from loading to the gain a source ends up with. The group tests read a
 * fixture mixer with four groups, and a source routed to the deepest one shows how decibels set on
 * exposed parameters multiply down its path. The rows of the volume test share one mixer and one
 * source, so each row starts from what the rows before it set. The resource path test uses two
 * worlds in turn to show how long a loaded mixer is shared, and the last test feeds faulty
 * descriptions straight to the parser.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Support/TestWorld.h"

namespace {

const std::string kMixer = MAULGRIM_TEST_FIXTURES "/audio/mixers/Test.json";

std::vector<std::string> Paths(const std::vector<std::shared_ptr<mg::AudioMixerGroup>>& groups) {
    std::vector<std::string> out;
    for (auto& g : groups)
        out.push_back(g->path());
    return out;
}

// Turns decibels into a linear factor: -20 gives 0.1, 6 gives about 1.995 and -6 about 0.501.
float Db(float decibels) {
    return std::pow(10.f, decibels / 20.f);
}

}  // namespace

TEST(AudioMixer, FindsGroupsByAnyPartOfTheirPath) {
    mgtest::TestWorld w;
    auto mixer = mg::AudioMixer::Load(kMixer);
    ASSERT_NE(mixer, nullptr);
    struct Case {
        const char* query;
        std::vector<std::string> paths;
    };
    // A query matches anywhere in the full path, even across a slash as in "ects/St". "Master"
    // therefore returns all four groups, since each path begins with it. The lists are compared in
    // order, parents before their children.
    const Case cases[] = {
        {"Master", {"Master", "Master/Music", "Master/Effects", "Master/Effects/Steps"}},
        {"Music", {"Master/Music"}},
        {"Effects", {"Master/Effects", "Master/Effects/Steps"}},
        {"ects/St", {"Master/Effects/Steps"}},
        {"Voices", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Paths(mixer->FindMatchingGroups(c.query)), c.paths) << c.query;
    EXPECT_EQ(mixer->FindGroup("Master/Effects")->children().size(), 1u);
    // FindGroup wants the whole path, so the bare name that FindMatchingGroups accepts finds
    // nothing here.
    EXPECT_EQ(mixer->FindGroup("Effects"), nullptr);
}

TEST(AudioMixer, ExposedDecibelsScaleSourcesDownTheTree) {
    mgtest::TestWorld w;
    auto mixer = mg::AudioMixer::Load(kMixer);
    mg::GameObject* object = w.engine().CreateGameObject("Steps");
    auto* source = object->AddComponent<mg::AudioSource>();
    source->volume = 0.5f;
    source->outputAudioMixerGroup = mixer->FindMatchingGroups("Steps")[0];
    // No parameter has been set yet, so the -6 dB comes from the fixture: 0.5 * 0.501 is about
    // 0.251.
    EXPECT_NEAR(source->EffectiveVolume(), 0.5f * Db(-6.f), 1e-5f);

    struct Case {
        const char* parameter;
        float set;
        float stored;  // what GetFloat reads back
        float volume;  // of the Steps source afterwards
    };
    // The expected volumes accumulate, so the order of the rows matters. After the second row the
    // decibels are -6 - 20 + 6 = -20, which gives 0.5 * 0.1 = 0.05.
    const Case cases[] = {
        {"EffectsVolume", -20.f, -20.f, 0.5f * Db(-6.f) * Db(-20.f)},
        {"MasterVolume", 6.f, 6.f, 0.5f * Db(-6.f) * Db(-20.f) * Db(6.f)},
        {"MusicVolume", -80.f, -80.f, 0.5f * Db(-6.f) * Db(-20.f) * Db(6.f)},  // another branch
        {"MasterVolume", 40.f, 20.f, 0.5f * Db(-6.f) * Db(-20.f) * Db(20.f)},  // clamped to +20
        {"EffectsVolume", -200.f, -80.f, 0.f},                                 // -80 dB is silence
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(mixer->SetFloat(c.parameter, c.set));
        // No row stores 123, so a GetFloat that returned true without writing would be caught.
        float read = 123.f;
        EXPECT_TRUE(mixer->GetFloat(c.parameter, read));
        EXPECT_FLOAT_EQ(read, c.stored) << c.parameter;
        EXPECT_NEAR(source->EffectiveVolume(), c.volume, 1e-5f) << c.parameter << " " << c.set;
    }
    // The -80 dB of the last row already gives 0, so without this call the mute check would pass
    // even if mute did nothing.
    mixer->ClearFloat("EffectsVolume");
    source->mute = true;
    EXPECT_EQ(source->EffectiveVolume(), 0.f);

    mg::LogCapture log;
    float untouched = 7.f;
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.f));
    EXPECT_FALSE(mixer->GetFloat("Nope", untouched));
    EXPECT_EQ(untouched, 7.f);
    // Both calls fail, yet only one logged line may name the parameter.
    EXPECT_EQ(log.Count("'Nope'"), 1);
}

TEST(AudioMixer, LoadsByResourcePathSharedWithinARunAndFreshInTheNext) {
    const char* previous = std::getenv("MAULGRIM_CONTENT_DIR");
    // The pointer from getenv may not survive the setenv below, so the text is copied first.
    // Afterwards the pointer serves only to tell whether the variable was set.
    std::string saved = previous ? previous : "";
    setenv("MAULGRIM_CONTENT_DIR", MAULGRIM_TEST_FIXTURES, 1);
    {
        mgtest::TestWorld w;
        auto a = mg::AudioMixer::Load("Mixers/Test");
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name(), "Test");
        // The same pointer comes back, so a value set through one handle is seen through the
        // other.
        EXPECT_EQ(mg::AudioMixer::Load("Mixers/Test"), a);
        a->SetFloat("MusicVolume", -30.f);
    }
    {
        mgtest::TestWorld w;
        // Starts at 1 so that the 0 below must have been written by GetFloat, and shows that the
        // -30 dB of the first world is gone.
        float db = 1.f;
        mg::AudioMixer::Load("Mixers/Test")->GetFloat("MusicVolume", db);
        EXPECT_EQ(db, 0.f);

        mg::LogCapture log;
        EXPECT_EQ(mg::AudioMixer::Load("Mixers/Missing"), nullptr);
        EXPECT_EQ(log.Count("Mixers/Missing"), 1);
    }
    if (previous)
        setenv("MAULGRIM_CONTENT_DIR", saved.c_str(), 1);
    else
        unsetenv("MAULGRIM_CONTENT_DIR");
}

TEST(AudioMixer, RejectsBrokenFilesWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"master": {"name": "Master", "volumes": 0}})", "unknown field 'volumes'"},
        {R"({"exposedParameters": [{"name": "X", "group": "Master/Nope"}]})", "no group 'Master/Nope'"},
        {R"({"master": {"children": [{"name": "A"}, {"name": "A"}]}})", "appears twice"},
        {R"({"master": {"children": [{"name": "A/B"}]}})", "without '/'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(mg::AudioMixer::FromJson(mg::Json::parse(c.json), "Bad", "bad mixer", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}
