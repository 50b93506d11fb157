/*
 * Checks which enter, stay and exit calls trigger volumes deliver, to which object and in what
 * order, by advancing a small physics world one fixed step at a time. A component on the test
 * objects writes each call it gets as a line of text into one shared log. A test changes
 * something, steps the world, then takes the log and compares it with the expected lines. The log
 * outlives the world of a single test, so it has to be cleared before a test begins. Within a
 * pair, the object with the lower id is told first, and the expected lists depend on that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CharacterController.h"
#include "Platform/Physics/HouseFixture.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/SphereCollider.h"
#include "Support/TestWorld.h"

namespace {

// The static is shared by the components and tests here, because a component created by the engine
// has no other way to hand its lines to the test. Lines stay until someone clears them.
std::vector<std::string>& Log() {
    static std::vector<std::string> lines;
    return lines;
}

// Writes "<self> <event> <other>" for every trigger call it gets.
class TriggerLog : public mg::Component {
    MG_COMPONENT(TriggerLog)
public:
    void OnTriggerEnter(mg::Collider& o) override { Write("enter", o); }
    void OnTriggerStay(mg::Collider& o) override { Write("stay", o); }
    void OnTriggerExit(mg::Collider& o) override { Write("exit", o); }

private:
    void Write(const char* what, mg::Collider& o) {
        Log().push_back(gameObject().name() + " " + what + " " + o.gameObject().name());
    }
};

using Lines = std::vector<std::string>;

class Triggers : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        w.Load("Empty", mg::Json::parse(R"({"objects":[]})"));
    }

    // With the default size of 2, a box at the origin has its faces at -1 and 1 on each axis. The
    // positions in the tests are to be read against those planes.
    mg::GameObject* Box(const std::string& name, mg::Vector3 at, bool trigger, float size = 2.f) {
        mg::GameObject* g = w.engine().CreateGameObject(name);
        g->transform().SetPosition(at);
        auto* box = g->AddComponent<mg::BoxCollider>();
        box->SetSize(mg::Vector3(size));
        box->SetIsTrigger(trigger);
        g->AddComponent<TriggerLog>();
        return g;
    }
    mg::GameObject* Ball(const std::string& name, mg::Vector3 at) {
        mg::GameObject* g = w.engine().CreateGameObject(name);
        g->transform().SetPosition(at);
        g->AddComponent<mg::SphereCollider>()->SetRadius(0.5f);
        g->AddComponent<TriggerLog>();
        return g;
    }
    // One fixed step per frame keeps the counting exact.
    void Steps(int n) { w.Frames(n, 0.02f); }
    // Empties the log as it reads it, so each expectation covers just the events since the
    // previous Take.
    Lines Take() {
        Lines out = Log();
        Log().clear();
        return out;
    }

    mgtest::TestWorld w;
};

TEST_F(Triggers, EnterStayAndExitReachBothObjects) {
    Box("Volume", {0, 0, 0}, true);
    mg::GameObject* ball = Ball("Ball", {5, 0, 0});
    Steps(2);
    EXPECT_TRUE(Take().empty());
    ball->transform().SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Volume enter Ball", "Ball enter Volume"}));
    // Two steps give two rounds of stay and no second enter. The step that reported the enter
    // reported no stay.
    Steps(2);
    EXPECT_EQ(Take(),
              (Lines{"Volume stay Ball", "Ball stay Volume", "Volume stay Ball", "Ball stay Volume"}));
    // The ball now spans 0.9 to 1.9 on x and the face is at 1, so the shapes still overlap by 0.1.
    ball->transform().SetPosition({1.4f, 0, 0});  // poking out through the face, still inside
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Volume stay Ball", "Ball stay Volume"}));
    ball->transform().SetPosition({5, 0, 0});
    // The second step would show an exit that is repeated, or a stay that follows it.
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Volume exit Ball", "Ball exit Volume"}));
}

// Enters and exits only: the plain stay call is skipped once seen.
class EnterExitLog : public mg::Component {
    MG_COMPONENT(EnterExitLog)
public:
    void OnTriggerEnter(mg::Collider& o) override {
        Log().push_back(gameObject().name() + " enter " + o.gameObject().name());
    }
};

TEST_F(Triggers, AStayHandlerAddedInsideATriggerHearsTheNextStay) {
    Box("Volume", {0, 0, 0}, true);
    // Built by hand because Ball() would add a TriggerLog, and with it the stay handler this
    // object must lack at first.
    mg::GameObject* ball = w.engine().CreateGameObject("Ball");
    ball->AddComponent<mg::SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<EnterExitLog>();
    Steps(3);
    EXPECT_EQ(Take(),
              (Lines{"Volume enter Ball", "Ball enter Volume", "Volume stay Ball", "Volume stay Ball"}));
    // The ball had no stay handler for two rounds; one added now is heard from the next step.
    ball->AddComponent<TriggerLog>();
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Volume stay Ball", "Ball stay Volume"}));
}

TEST_F(Triggers, ManyPairsAreReportedInTheOrderOfTheirIds) {
    // Created first and parked far away, the ball has the lowest id, followed by C, A and B. The
    // pair order is therefore Ball-C, Ball-A, Ball-B, C-A, C-B, A-B.
    mg::GameObject* ball = Ball("Ball", {50, 0, 0});
    // Laid out against creation order, so neither space nor hashing decides the order.
    Box("C", {0.4f, 0, 0}, true);
    Box("A", {-0.4f, 0, 0}, true);
    Box("B", {0, 0.4f, 0}, true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"C enter A", "A enter C", "C enter B", "B enter C", "A enter B", "B enter A"}));
    ball->transform().SetPosition({0, 0, 0});
    Steps(1);
    // Exits first, then enters, then stays; each group in pair order.
    EXPECT_EQ(Take(), (Lines{"Ball enter C", "C enter Ball", "Ball enter A", "A enter Ball", "Ball enter B",
                             "B enter Ball", "C stay A", "A stay C", "C stay B", "B stay C", "A stay B",
                             "B stay A"}));
    ball->transform().SetPosition({50, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(),
              (Lines{"Ball exit C", "C exit Ball", "Ball exit A", "A exit Ball", "Ball exit B", "B exit Ball",
                     "C stay A", "A stay C", "C stay B", "B stay C", "A stay B", "B stay A"}));
}

TEST_F(Triggers, FireWhenEitherSideIsATrigger) {
    struct Case {
        bool aTrigger, bTrigger, fires;
    };
    // A pair that fires gives two lines in its first step, one per object. The boxes span -1 to 1
    // and 0 to 2 on x, so they overlap in all four cases and the flags alone decide.
    for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, true},
                   Case{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.aTrigger) + std::to_string(c.bTrigger));
        Log().clear();
        mg::GameObject* a = Box("A", {0, 0, 0}, c.aTrigger);
        mg::GameObject* b = Box("B", {1, 0, 0}, c.bTrigger);
        Steps(1);
        EXPECT_EQ(Take().size(), c.fires ? 2u : 0u);
        // Both boxes must be gone before the next case adds its own at the same places. Any exit
        // lines this produces are dropped by the clear at the top of the loop.
        mg::Destroy(a);
        mg::Destroy(b);
        Steps(1);
    }
}

TEST_F(Triggers, ASolidSwitchedToATriggerStartsReportingAndBackStops) {
    mg::GameObject* a = Box("A", {0, 0, 0}, false);
    Box("B", {1, 0, 0}, false);
    Steps(1);
    EXPECT_TRUE(Take().empty());
    // Nothing moves here, so the change of the flag alone has to bring the resting pair up for
    // testing.
    a->GetComponent<mg::BoxCollider>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"A enter B", "B enter A"}));
    a->GetComponent<mg::BoxCollider>()->SetIsTrigger(false);
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"A exit B", "B exit A"}));
}

TEST_F(Triggers, APairInsideEachOthersBoundsIsTestedAgainWhenEitherSideMovesOrChanges) {
    // A volume turned a quarter round its corner: its bounds reach past its faces, so the
    // ball can share the bounds without touching the volume.
    mg::GameObject* rig = w.engine().CreateGameObject("Rig");
    mg::GameObject* volume = Box("Volume", {0, 0, 0}, true);
    volume->transform().SetParent(&rig->transform());
    // Turned by 45 degrees, the box reaches 1.41 along x and y, but its face towards the ball is
    // still 1 from the centre. The ball at (1.2, 1.2) is 1.70 away, which leaves 0.70 to the face,
    // more than its radius of 0.5. Its bounds start at 0.7, inside those of the box.
    volume->transform().SetLocalRotation(mg::Math::Euler({0, 0, 45}));
    mg::GameObject* ball = Ball("Ball", {1.2f, 1.2f, 0});
    struct Step {
        const char* what;
        std::function<void()> change;
        Lines expected;
    };
    // The steps build on each other, so their order matters. Growing the box to 3 puts its face
    // 1.5 from the centre, 0.20 from the ball's centre, and they touch; back at 2 the gap is 0.70
    // again.
    const std::vector<Step> steps = {
        {"bounds shared, shapes apart", [] {}, {}},
        {"still apart while nothing moves", [] {}, {}},
        {"the ball moves in",
         [&] {
             // The centre is now 1.27 away, 0.27 beyond the face and within the radius.
             ball->transform().SetPosition({0.9f, 0.9f, 0});
         },
         {"Volume enter Ball", "Ball enter Volume"}},
        {"the volume's parent moves it off",
         [&] {
             // Moving the parent by -0.3 restores the relative offset of (1.2, 1.2), although
             // neither the ball nor the volume's own local position changed.
             rig->transform().SetPosition({-0.3f, -0.3f, 0});
         },
         {"Volume exit Ball", "Ball exit Volume"}},
        {"the volume grows over the ball",
         [&] { volume->GetComponent<mg::BoxCollider>()->SetSize(mg::Vector3(3.f)); },
         {"Volume enter Ball", "Ball enter Volume"}},
        {"and shrinks back",
         [&] { volume->GetComponent<mg::BoxCollider>()->SetSize(mg::Vector3(2.f)); },
         {"Volume exit Ball", "Ball exit Volume"}},
    };
    for (const auto& s : steps) {
        s.change();
        Steps(1);
        EXPECT_EQ(Take(), s.expected) << s.what;
    }
}

enum class Removal { DisableCollider, DeactivateObject, DestroyObject };

TEST_F(Triggers, LeavingTheWorldInsideAVolumeReportsExactlyOneExit) {
    struct Case {
        const char* label;
        Removal how;
        bool removeVolume;
        Lines expected;
    };
    // An object whose collider is merely disabled is still active and hears its own exit. A
    // deactivated or destroyed object hears nothing, so just the one that stays gets a line.
    const Case cases[] = {
        {"ball collider disabled", Removal::DisableCollider, false, {"Volume exit Ball", "Ball exit Volume"}},
        {"ball deactivated", Removal::DeactivateObject, false, {"Volume exit Ball"}},
        {"ball destroyed", Removal::DestroyObject, false, {"Volume exit Ball"}},
        {"volume collider disabled",
         Removal::DisableCollider,
         true,
         {"Volume exit Ball", "Ball exit Volume"}},
        {"volume deactivated", Removal::DeactivateObject, true, {"Ball exit Volume"}},
        {"volume destroyed", Removal::DestroyObject, true, {"Ball exit Volume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        mg::GameObject* volume = Box("Volume", {0, 0, 0}, true);
        mg::GameObject* ball = Ball("Ball", {0, 0, 0});
        Steps(2);
        Take();
        mg::GameObject* gone = c.removeVolume ? volume : ball;
        mg::GameObject* stays = c.removeVolume ? ball : volume;
        switch (c.how) {
            case Removal::DisableCollider:
                // Asking for the base type finds the box or the sphere, since either object may be
                // the one removed.
                gone->GetComponent<mg::Collider>()->SetEnabled(false);
                break;
            case Removal::DeactivateObject:
                gone->SetActive(false);
                break;
            case Removal::DestroyObject:
                mg::Destroy(gone);
                break;
        }
        // More steps than the exit needs, so that a repeated one would show up in the list.
        Steps(3);
        EXPECT_EQ(Take(), c.expected);
        EXPECT_EQ(w.engine().GetSystem<mg::PhysicsWorld>()->triggerPairCount(), 0);
        // In the destroy case the pointer must not be used again, as the object has already been
        // destroyed.
        if (c.how != Removal::DestroyObject) mg::Destroy(gone);
        mg::Destroy(stays);
        Steps(1);
        EXPECT_TRUE(Take().empty()) << "nothing after the exit";
    }
}

// Switches off whatever enters it.
class Switcher : public mg::Component {
    MG_COMPONENT(Switcher)
public:
    // Runs while the enter is being delivered, before the other object has had its own call.
    void OnTriggerEnter(mg::Collider& other) override { other.SetEnabled(false); }
};

TEST_F(Triggers, AHandlerThatRemovesTheOtherSideEndsThePairCleanly) {
    // The ball's enter is never delivered: its exit comes with the volume's.
    mg::GameObject* volume = Box("Volume", {0, 0, 0}, true);
    volume->AddComponent<Switcher>();
    Ball("Ball", {0, 0, 0});
    Steps(3);
    EXPECT_EQ(Take(), (Lines{"Volume enter Ball", "Volume exit Ball", "Ball exit Volume"}));
}

TEST(HouseTriggers, ThePlayerWalkingThroughTheRoomVolumeEntersAndLeavesOnce) {
    // This test does not use the fixture, so it has to clear the shared log itself.
    Log().clear();
    mgtest::TestWorld w;
    w.Load("House", mgtest::HouseScene());
    w.Find("RoomBTrigger")->AddComponent<TriggerLog>();
    mg::GameObject* player = w.Find("Player");
    player->AddComponent<TriggerLog>();
    player->transform().SetPosition({6.6f, 0, 1.2f});
    auto* cc = player->GetComponent<mg::CharacterController>();
    for (int i = 0; i < 120; ++i) {
        // 120 moves of 0.05 add up to 6, so a walk from 6.6 that nothing blocks ends near x =
        // 12.6. The position check after the loop makes sure the player was not stopped on the
        // way.
        cc->Move({0.05f, -0.2f, 0});
        w.Frames(1, 0.02f);
    }
    EXPECT_GT(player->transform().position().x, 10.4f);
    Lines log = Log();
    // Counts exact lines instead of comparing the whole list, because the number of stays depends
    // on how long the crossing takes.
    auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
    EXPECT_EQ(count("RoomBTrigger enter Player"), 1);
    EXPECT_EQ(count("Player enter RoomBTrigger"), 1);
    EXPECT_EQ(count("RoomBTrigger exit Player"), 1);
    EXPECT_EQ(count("Player exit RoomBTrigger"), 1);
    EXPECT_GT(count("Player stay RoomBTrigger"), 20);
    ASSERT_FALSE(log.empty());
    // The volume comes first in the scene, so it has the lower id and hears each event first.
    EXPECT_EQ(log.front(), "RoomBTrigger enter Player");
    EXPECT_EQ(log.back(), "Player exit RoomBTrigger");
}

}  // namespace
