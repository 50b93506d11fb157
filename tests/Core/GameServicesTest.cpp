#include <gtest/gtest.h>

#include <memory>

#include "Core/GameServices.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Support/TestWorld.h"

namespace {

/// A provider that registers by hand and never clears, so the slot alone has to notice it going.
class Noisy : public mg::Component, public INoiseService {
    MG_COMPONENT(Noisy)
public:
    void MakeNoize() override { ++noises; }
    int noises = 0;
};

Noisy& AddNoisy(mgtest::TestWorld& w, const char* name) {
    return *w.engine().CreateGameObject(name)->AddComponent<Noisy>();
}

}  // namespace

TEST(GameServices, ASlotAnswersItsNewestLivingProviderAndOnlyThatOneClearsIt) {
    mgtest::TestWorld w;
    auto& slot = GameServices::Noise();
    EXPECT_EQ(slot.Get(), nullptr) << "a new engine starts empty";

    Noisy& older = AddNoisy(w, "Older");
    Noisy& newer = AddNoisy(w, "Newer");
    slot.Register(older);
    slot.Register(newer);
    EXPECT_EQ(slot.Get(), &newer);

    slot.Clear(older);
    EXPECT_EQ(slot.Get(), &newer) << "an older provider going must not take the newer one's place";

    mg::Destroy(&newer.gameObject());
    w.Frames(1);
    EXPECT_EQ(slot.Get(), nullptr) << "a destroyed provider that never cleared reads as none";

    slot.Register(older);
    slot.Clear(older);
    EXPECT_EQ(slot.Get(), nullptr);

    // A new run's engine while the old one's objects still live: the engine says so, and
    // its slots start empty all the same.
    slot.Register(older);
    mg::LogCapture log;
    mgtest::TestWorld next;
    EXPECT_EQ(slot.Get(), nullptr) << "the next engine does not reach the previous run's provider";
    EXPECT_TRUE(log.Contains("A second engine was created while one is running"));
}
