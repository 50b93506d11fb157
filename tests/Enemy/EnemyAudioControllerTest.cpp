/*
 * Drives an enemy's audio component inside a loaded scene and checks what its voice and footstep
 * sources do: which line is chosen, when it may start, what muting stops and which captions
 * appear. The helper struct gives a test its own in-memory preferences and a world built from the
 * enemy template; the test then calls the component and reads the sources back. Lines are
 * recognised by parts of the clip's path. The preferences must be current before the world loads
 * and stay so until it is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "Core/CaptionFeed.h"
#include "Core/Localization.h"
#include "Enemy/EnemyAudioController.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/AudioSystem.h"
#include "Platform/Audio/HeadlessAudioOutput.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Preferences/PreferencesStore.h"
#include "Support/TestWorld.h"

namespace {

// The shipped enemy's voice and steps, in a profile of its own.
struct EnemyVoice {
    std::unique_ptr<mg::PreferencesStore> store = mg::PreferencesStore::OpenInMemory();
    std::unique_ptr<mgtest::TestWorld> w;
    EnemyAudioController* audio = nullptr;

    // The store becomes current before the world exists, so loading already reads this profile.
    // One frame runs before the component is looked up, so a test starts from a scene that has
    // been updated once.
    EnemyVoice() {
        mg::Preferences::SetCurrent(store.get());
        w = std::make_unique<mgtest::TestWorld>();
        w->Load("Showroom", mg::Json::parse(R"({"objects":[{"template":"Enemy"}]})"));
        w->Frames(1);
        audio = w->Find("Enemy")->GetComponent<EnemyAudioController>();
    }
    // The world goes first, while the store is still current. Leaving it to member destruction
    // would be too late, since members are destroyed after this body has already cleared the
    // pointer.
    ~EnemyVoice() {
        w.reset();
        mg::Preferences::SetCurrent(nullptr);
    }
    mg::AudioSource& voice() { return *audio->VoiceSource(); }
    // With no clip set this gives an empty string, so a search for a path part fails the
    // expectation instead of dereferencing null.
    std::string said() { return voice().clip ? voice().clip->path() : std::string(); }
    int started() {
        return static_cast<mg::HeadlessAudioOutput&>(w->engine().GetSystem<mg::AudioSystem>()->output())
            .startedVoices();
    }
};

}  // namespace

TEST(EnemyAudioController, VoiceSetsSpeakTheCurrentLanguage) {
    using Set = AudioVoices& (EnemyAudioController::*)();
    struct Case {
        Set set;
        const char* line;
    };
    const Case sets[] = {{&EnemyAudioController::DetectPlayerVoices, "enemy_detect_"},
                         {&EnemyAudioController::AttackPlayerVoices, "enemy_attack_"},
                         {&EnemyAudioController::IntoTrapVoice, "enemy_trap_"}};
    for (bool english : {true, false}) {
        for (const auto& c : sets) {
            SCOPED_TRACE(std::string(c.line) + (english ? " en" : " ru"));
            EnemyVoice e;
            // The language changes after the enemy has loaded, so the set must choose its lines
            // when asked to speak, not at load.
            Localization::Instance()->ChangeLanguage(english);
            e.audio->PriorityPlay((e.audio->*c.set)());
            EXPECT_TRUE(e.voice().isPlaying());
            EXPECT_NE(e.said().find(english ? "voices/en/" : "voices/ru/"), std::string::npos) << e.said();
            EXPECT_NE(e.said().find(c.line), std::string::npos) << e.said();
        }
    }
}

TEST(EnemyAudioController, PlayWaitsForSilenceAndPriorityPlayCutsIn) {
    EnemyVoice e;
    e.audio->AtackPlayerVoice();
    const std::string attack = e.said();
    ASSERT_NE(attack.find("enemy_attack_"), std::string::npos);
    e.audio->HitTrapVoice();
    e.audio->Play(e.audio->DetectPlayerVoices());
    EXPECT_EQ(e.said(), attack) << "another set waits while the voice sounds";
    e.audio->PriorityPlay(e.audio->IntoTrapVoice());
    EXPECT_NE(e.said().find("enemy_trap_"), std::string::npos);

    // The set that spoke stays quiet through its pause even once the voice is silent.
    e.audio->Stop();
    EXPECT_FALSE(e.voice().isPlaying());
    e.audio->HitTrapVoice();
    EXPECT_FALSE(e.voice().isPlaying());
    // The reset ends the pause of this one set, and the request that was refused just above now
    // starts a line.
    e.audio->ResetVoice(e.audio->IntoTrapVoice());
    e.audio->HitTrapVoice();
    EXPECT_TRUE(e.voice().isPlaying());
}

TEST(EnemyAudioController, DetectionVoiceStartsOnceThreeSecondsAfterTheFirstAsk) {
    EnemyVoice e;
    // At 60 frames a second the checks fall at 175 frames, 2.92 s, and at 185 frames, 3.08 s, one
    // on either side of the three seconds.
    int frames = 0;
    // The chase asks every frame.
    for (; frames < 175; ++frames) {
        e.audio->DetectPlayerVoice();
        EXPECT_TRUE(e.audio->DetectDelayUse());
        e.w->Frames(1);
    }
    EXPECT_FALSE(e.voice().isPlaying());
    // Nobody asks again from here on: the earlier asks alone must bring the line, and asking
    // repeatedly must not have pushed it back.
    for (; frames < 185; ++frames)
        e.w->Frames(1);
    EXPECT_TRUE(e.voice().isPlaying());
    EXPECT_NE(e.said().find("enemy_detect_"), std::string::npos);
    EXPECT_FALSE(e.audio->DetectDelayUse());
}

TEST(EnemyAudioController, MutedVoiceStaysSilentWithoutComplaint) {
    EnemyVoice e;
    // Capturing starts after the scene has loaded, so the count at the end covers what the audio
    // calls below log.
    mg::LogCapture log;
    e.audio->MuteVoice();
    e.audio->PriorityPlay(e.audio->AttackPlayerVoices());
    e.audio->GetOutPlayer();
    EXPECT_FALSE(e.voice().isPlaying());
    e.audio->FootStepRun();
    EXPECT_TRUE(e.audio->FootStepsSource()->isPlaying()) << "muting the voice leaves the steps";
    e.audio->UnMuteVoice();
    EXPECT_FALSE(e.voice().isPlaying()) << "unmuting says nothing by itself";
    e.audio->PriorityPlay(e.audio->AttackPlayerVoices());
    EXPECT_TRUE(e.voice().isPlaying());
    EXPECT_EQ(log.CountLevel(mg::LogLevel::Warning) + log.CountLevel(mg::LogLevel::Error), 0)
        << ::testing::PrintToString(log.Messages());
}

TEST(EnemyAudioController, WalkingStepsAlternateBetweenTheHeavyPairAndTheRest) {
    EnemyVoice e;
    // Indices 0 and 1 are the heavy pair, so a third clip is needed for there to be a rest to
    // alternate with.
    ASSERT_GE(e.audio->FootSteps().size(), 3u);
    mg::Random::Seed(7);
    EXPECT_EQ(e.audio->LastFootStep(), 0);
    bool heavy = true;  // so the first step comes from the rest
    // The first pass flips the flag to false and expects an index of 2 or more, the second expects
    // 0 or 1, and so on for twelve steps.
    for (int i = 0; i < 12; ++i) {
        e.audio->FootStepWalk();
        heavy = !heavy;
        EXPECT_EQ(e.audio->LastFootStep() < 2, heavy) << "step " << i;
        // Running steps are always heavy and do not move the walk on.
        const int last = e.audio->LastFootStep();
        e.audio->FootStepRun();
        EXPECT_EQ(e.audio->LastFootStep(), last);
    }
}

TEST(EnemyAudioController, BlowsGetOutAndVolume) {
    EnemyVoice e;
    int before = e.started();
    e.audio->HitSound();
    EXPECT_EQ(e.started() - before, 2) << "the blow sounds on both sources";
    EXPECT_TRUE(e.voice().isPlaying());
    EXPECT_TRUE(e.audio->FootStepsSource()->isPlaying());

    e.audio->Stop();
    // The count is read again because the blow above has already added two starts.
    before = e.started();
    e.audio->GetOutPlayer();
    EXPECT_EQ(e.started() - before, 1);
    EXPECT_TRUE(e.voice().isPlaying());

    e.audio->ChangeAudioSourceVolume(0.2f);
    EXPECT_FLOAT_EQ(e.voice().volume, 0.2f);
    EXPECT_FLOAT_EQ(e.audio->FootStepsSource()->volume, 0.2f);

    // Lines that the brain asks for but that have nothing to say yet.
    e.audio->Stop();
    e.audio->PatrollingVoice();
    e.audio->LostPlayerVoice();
    EXPECT_FALSE(e.voice().isPlaying());
}

TEST(EnemyAudioController, EachOfItsSoundsWritesItsOwnCaption) {
    struct Case {
        const char* what;
        std::function<void(EnemyAudioController&)> play;
        std::set<std::string> captions;
    };
    const Case cases[] = {
        {"a step", [](EnemyAudioController& a) { a.FootStepWalk(); }, {"Heavy footsteps"}},
        {"a running step", [](EnemyAudioController& a) { a.FootStepRun(); }, {"Heavy footsteps"}},
        {"a voice line",
         [](EnemyAudioController& a) { a.PriorityPlay(a.DetectPlayerVoices()); },
         {"The Maulgrim growls"}},
        // A blow sounds on both sources and reads as a blow on each.
        {"a blow", [](EnemyAudioController& a) { a.HitSound(); }, {"A heavy blow"}},
        {"pulling the player out",
         [](EnemyAudioController& a) { a.GetOutPlayer(); },
         {"The Maulgrim drags you out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyVoice e;
        // Captions written while the scene loaded are dropped, so what is taken below comes from
        // the played sound and the one frame after it.
        CaptionFeed::Clear();
        c.play(*e.audio);
        e.w->Frames(1);
        // A set folds equal captions into one, so a blow heard on two sources still compares equal
        // to its single expected text.
        std::set<std::string> heard;
        for (const HeardSound& sound : CaptionFeed::Take()) {
            heard.insert(sound.text.EngText());
            EXPECT_FALSE(sound.text.RusText().empty());
            EXPECT_GT(sound.range, 10.f) << "as far as the source carries";
        }
        EXPECT_EQ(heard, c.captions);
    }
}
