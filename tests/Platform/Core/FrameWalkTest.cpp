/*
 * Checks the order and membership of the engine's per-frame walk over components. Ticker counts
 * its Update calls and its routines write its name to a log shared through a pointer, so the log
 * shows who was ticked and in what order. The tests load a scene, attach components, advance whole
 * frames and compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Support/TestWorld.h"

namespace {

class Ticker : public mg::Component {
    MG_COMPONENT(Ticker)
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    Ticker* other = nullptr;
    int updates = 0;

    void Update() override { ++updates; }

    mg::Routine Tick() {
        for (;;) {
            log->push_back(name);
            co_await mg::NextFrame();
        }
    }
    // A frame later, gives the other its first routine and then ticks itself.
    mg::Routine StartOtherThenTick() {
        co_await mg::NextFrame();
        // The started routine runs to its first wait inside this call, so the other's name lands
        // in the log before this one's.
        other->StartRoutine(other->Tick());
        for (;;) {
            log->push_back(name);
            co_await mg::NextFrame();
        }
    }
};

class Plain : public mg::Component {
    MG_COMPONENT(Plain)
};

}  // namespace

TEST(FrameWalk, RoutinesTickOncePerFrameInAttachOrderWhoeverStartsThem) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"A"},{"name":"B"}]})"));
    std::vector<std::string> log;
    auto* a = w.Find("A")->AddComponent<Ticker>();
    auto* b = w.Find("B")->AddComponent<Ticker>();
    a->log = b->log = &log;
    a->name = "A";
    b->name = "B";
    b->other = a;
    b->StartRoutine(b->StartOtherThenTick());
    w.Frames(1);
    // A's routine ran to its first wait when it started; being earlier, it is not ticked again.
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
    w.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A", "B"}));
    a->StopAllRoutines();
    w.Frames(2);
    // Four entries so far, plus B alone in each of two frames.
    EXPECT_EQ(log.size(), 6u) << "an owner whose routines ended drops out";
    // Starting logs A at once and the next frame adds A, then B: six entries become nine.
    a->StartRoutine(a->Tick());
    w.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A", "B", "B", "B", "A", "A", "B"}))
        << "and comes back in its place with the next";
}

TEST(FrameWalk, ComponentsWithoutAnUpdateAreLeftOutAndTheOthersKeepBeingCalled) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"A"}]})"));
    mg::GameObject* g = w.Find("A");
    // Attached first, so the walk has to get past a component without Update to reach the Ticker.
    g->AddComponent<Plain>();
    auto* t = g->AddComponent<Ticker>();
    w.Frames(3);
    EXPECT_EQ(t->updates, 3);
    t->SetEnabled(false);
    w.Frames(2);
    EXPECT_EQ(t->updates, 3);
    t->SetEnabled(true);
    w.Frames(2);
    EXPECT_EQ(t->updates, 5) << "a disabled component stays in the walk for when it is enabled again";
    // A later attachment must neither drop the first Ticker nor call it twice: 5 becomes 6.
    g->AddComponent<Ticker>();
    w.Frames(1);
    EXPECT_EQ(t->updates, 6);
}
