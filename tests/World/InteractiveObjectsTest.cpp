/*
 * Exercises the objects a player can use: doors, padlocks, obstacles, traps, buttons and notes.
 * Most tests follow one path: an object may be given a required item, GetInvolvePermission offers
 * it one, and Involve then acts and may raise OnInvolved. Immediate results are checked straight
 * after the call, and delayed ones, such as an object or component removing itself, after running
 * simulated time. Anything that may have been destroyed is looked up again by name instead of
 * through an earlier pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Animation/Animation.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Log.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Rendering/Camera.h"
#include "Support/MemoryPreferences.h"
#include "Support/TestWorld.h"
#include "World/InvolveButton.h"
#include "World/InvolveCodeLockButton.h"
#include "World/InvolveDoor.h"
#include "World/InvolveGlassObstacle.h"
#include "World/InvolveLock.h"
#include "World/InvolveMainDoor.h"
#include "World/InvolveParticle.h"
#include "World/InvolveStump.h"
#include "World/InvolveTrap.h"
#include "World/Note.h"
#include "World/PickUpComponent.h"

namespace {

std::string InteractiveObjectsFixture(const std::string& name) {
    // The macro has to expand to a string literal: the compiler joins it with the slash before the
    // name is appended.
    return MAULGRIM_TEST_FIXTURES "/" + name;
}

// A door on its swing clip with a padlock hanging from it, and two keys lying about. The swing has no
// events: the door has nothing to receive them.
mg::Json InteractiveObjectsDoorScene(bool withLock) {
    std::string clip = InteractiveObjectsFixture("animation/clips/door_swing.json");
    std::string sound = InteractiveObjectsFixture("audio/tone_1s.wav");
    // Starts with a comma because it is appended after the door's last field. Without it the
    // Padlock object is still in the scene, but the door's lock field does not name it.
    std::string lock = withLock ? R"(,"_lock":"Door/LockPoint/Padlock")" : "";
    return mg::Json::parse(R"({"objects":[
      {"name":"Door","components":[
        {"type":"Animation","clip":")" +
                           clip + R"("},
        {"type":"AudioSource","playOnAwake":false},
        {"type":"BoxCollider","size":[1,2,0.1]},
        {"type":"InvolveDoor","_openDoorAudio":")" +
                           sound + R"(","_closeDoorAudio":")" + sound + R"(",
         "_lockSpawnPoint":"Door/LockPoint")" +
                           lock + R"(}],
       "children":[{"name":"Leaf"},{"name":"LockPoint","children":[
         {"name":"Padlock","components":[{"type":"AudioSource","playOnAwake":false},{"type":"InvolveLock"}]}]}]},
      {"name":"Key","components":[{"type":"PickUpComponent","_item":{"_name":"Key","_itemType":"Key"}}]},
      {"name":"OtherKey","components":[{"type":"PickUpComponent","_item":{"_name":"Other","_itemType":"Key"}}]}]})");
}

// The scene is built by a call from the test and not in SetUp, because each test chooses whether
// the door names a lock. Until Build has run, the door and both keys are null. The subscriptions
// are declared after the world, so they are released before it goes.
class Doors : public ::testing::Test {
protected:
    void Build(bool withLock) {
        w.Load("S", InteractiveObjectsDoorScene(withLock));
        door = w.Find("Door")->GetComponent<InvolveDoor>();
        // Shares ownership of the items that the pick-ups hold, so the tests offer the door those
        // very objects and not copies.
        key = w.Find("Key")->GetComponent<PickUpComponent>()->SharedItem();
        otherKey = w.Find("OtherKey")->GetComponent<PickUpComponent>()->SharedItem();
        subs.push_back(door->OnInvolved.Subscribe([this] { ++doorEvents; }));
    }
    // Finds the playback state under the name stored in the clip, so the tests need not know that
    // name. The state can be null, which is why the first test asserts it before reading the
    // speed.
    mg::AnimationState* Swing() {
        auto* a = w.Find("Door")->GetComponent<mg::Animation>();
        return a->GetState(a->clip->name());
    }
    bool Playing() { return w.Find("Door")->GetComponent<mg::Animation>()->isPlaying(); }

    mgtest::TestWorld w;
    InvolveDoor* door = nullptr;
    std::shared_ptr<Item> key, otherKey;
    int doorEvents = 0;
    std::vector<mg::Subscription> subs;
};

}  // namespace

// A single use does both jobs: the lock reports once, the door reports once and is open at once,
// with the clip running forwards and the sound playing.
TEST_F(Doors, UsingAClosedDoorWithALockTakesTheLockOffAndSwingsOpenOnce) {
    Build(true);
    auto* lock = door->Lock();
    ASSERT_NE(lock, nullptr);
    int lockEvents = 0;
    subs.push_back(lock->OnInvolved.Subscribe([&] { ++lockEvents; }));

    door->Involve(true, nullptr);
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(doorEvents, 1);
    EXPECT_EQ(lockEvents, 1);
    ASSERT_NE(Swing(), nullptr);
    EXPECT_FLOAT_EQ(Swing()->speed, 1.f);
    EXPECT_TRUE(w.Find("Door")->GetComponent<mg::AudioSource>()->isPlaying());
    // The lock pointer taken above must not be used after this wait, since the component removes
    // itself within it.
    w.Seconds(1.1f);
    EXPECT_FALSE(door->HaveLock()) << "the lock takes itself off a second later";
    EXPECT_NE(w.Find("Door/LockPoint/Padlock"), nullptr) << "its object stays";
}

// A second use five frames into the swing changes neither the state nor the event count. Once the
// clip has ended, the next use closes the door and raises the event again, so the count reaches 2.
TEST_F(Doors, AnOpenDoorClosesBackwardsAndIgnoresUseWhileItsClipPlays) {
    Build(false);
    door->Involve(true, nullptr);
    w.Frames(5);
    ASSERT_TRUE(Playing());
    door->Involve(true, nullptr);
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(doorEvents, 1);

    // Long enough for the rest of the opening swing, so that the next use is accepted.
    w.Seconds(1.2f);
    ASSERT_FALSE(Playing());
    door->Involve(true, nullptr);
    EXPECT_FALSE(door->IsOpened());
    EXPECT_FLOAT_EQ(Swing()->speed, -1.f);
    // Read before any frame runs: closing starts near the end of the clip, at a normalized time
    // close to 1, and plays towards 0. Starting at 0 with a negative speed would leave nothing to
    // play.
    EXPECT_GT(Swing()->normalizedTime(), 0.9f);
    EXPECT_EQ(doorEvents, 2);
}

// Two conditions are kept apart here: permission, earned once by offering the right item, and
// jamming, which blocks both offering and use. Wedge lifts what Jam set. Permission earned before
// a jam survives it, so the last use opens the door without the key being offered again.
TEST_F(Doors, ALockedDoorOpensOnlyWithItsItemAndAJammedOneRefusesEvenThat) {
    Build(false);
    door->Init(key, nullptr, "sprites/key_button.png");
    EXPECT_FALSE(door->HaveInvolvePermission());
    EXPECT_EQ(door->InvolveButtonSprite(), "sprites/key_button.png");

    door->Involve(true, nullptr);
    EXPECT_FALSE(door->IsOpened());
    // Both items have the type Key, so the door must be matching the particular item and not its
    // kind.
    EXPECT_FALSE(door->GetInvolvePermission(*otherKey));

    door->Jam();
    EXPECT_FALSE(door->GetInvolvePermission(*key));
    // A refused offer must not leave permission behind; otherwise the door would open as soon as
    // it was unjammed.
    EXPECT_FALSE(door->HaveInvolvePermission());
    door->Wedge();
    EXPECT_TRUE(door->GetInvolvePermission(*key));
    EXPECT_TRUE(door->InvolveButtonSprite().empty()) << "the generic button shows from now on";

    door->Jam();
    door->Involve(true, nullptr);
    EXPECT_FALSE(door->IsOpened()) << "a jammed door ignores use even with permission";
    door->Wedge();
    door->Involve(true, nullptr);
    EXPECT_TRUE(door->IsOpened());
}

// CloseDoor on a closed door starts no clip, and a second OpenDoor raises no event, so scripts may
// call either without checking the state first. Unlike Involve, OpenDoor leaves the lock hanging.
TEST_F(Doors, OpenAndCloseFromScriptsSkipTheLockAndOnlyActOnTheOtherState) {
    Build(true);
    door->CloseDoor();
    EXPECT_FALSE(Playing());
    door->OpenDoor();
    EXPECT_TRUE(door->IsOpened());
    EXPECT_EQ(doorEvents, 1);
    EXPECT_TRUE(door->HaveLock());
    door->OpenDoor();
    EXPECT_EQ(doorEvents, 1);
}

// Uses only the fixture's world: Build is not called, so the door and key members stay null and
// the Shed is looked up by name.
TEST_F(Doors, HangingALockWithoutASpawnPointLogsAndHangsNothing) {
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Shed","components":[{"type":"InvolveDoor"}]}]})"));
    mg::LogCapture log;
    w.Find("Shed")->GetComponent<InvolveDoor>()->HandLock("padlock");
    EXPECT_TRUE(log.Contains("No lock spawn point: Shed"));
    EXPECT_FALSE(w.Find("Shed")->GetComponent<InvolveDoor>()->HaveLock());
}

// False from GetInvolvePermission does not by itself mean the object is barred. With no item
// required the offer is answered false, yet HaveInvolvePermission is true before and after it, so
// callers have to ask that one to learn whether the object can be used.
TEST(InvolveComponent, OfferingAnItemToAnObjectThatNeedsNoneAnswersFalseAndLeavesItUsable) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Trap","components":[{"type":"InvolveTrap"}]},
      {"name":"Key","components":[{"type":"PickUpComponent"}]}]})"));
    auto* trap = w.Find("Trap")->GetComponent<InvolveTrap>();
    EXPECT_EQ(trap->Identificator().size(), 8u);
    EXPECT_TRUE(trap->HaveInvolvePermission());
    EXPECT_FALSE(trap->GetInvolvePermission(w.Find("Key")->GetComponent<PickUpComponent>()->GetItem()));
    EXPECT_TRUE(trap->HaveInvolvePermission());
}

// Each object is given a required item that is never offered, so it has no permission when Involve
// is called, and it must work all the same. OnInvolved is counted separately, because only the
// trap raises it.
TEST(InvolveComponent, ObjectsThatNeedNoPermissionWorkWhileLockedAndOnlyTheTrapReportsUse) {
    struct Case {
        const char* type;
        bool raisesInvolved;
        // Subscribes a counter to what "it worked" means for that object; none for the stump.
        std::function<mg::Subscription(mg::GameObject&, int&)> watch;
    };
    auto onClick = [](mg::GameObject& g, int& n) {
        return g.GetComponent<InvolveButton>()->OnClick.Subscribe([&n](const std::string&) { ++n; });
    };
    // A click with any label but "7" adds 100 instead of 1, so a wrong label fails the check for
    // exactly 1 and can be told apart from a missing click, which leaves 0.
    auto onKey = [](mg::GameObject& g, int& n) {
        return g.GetComponent<InvolveCodeLockButton>()->OnClick.Subscribe(
            [&n](const std::string& label) { n += label == "7" ? 1 : 100; });
    };
    // The trap has no event of its own in this table, so its working and its OnInvolved count come
    // from the same event.
    auto onClose = [](mg::GameObject& g, int& n) {
        return g.GetComponent<InvolveComponent>()->OnInvolved.Subscribe([&n] { ++n; });
    };
    auto onRead = [](mg::GameObject& g, int& n) {
        return g.GetComponent<Note>()->onUse.Subscribe([&n](const std::string&) { ++n; });
    };
    const Case cases[] = {
        {"InvolveButton", false, onClick}, {"InvolveCodeLockButton", false, onKey},
        {"InvolveTrap", true, onClose},    {"Note", false, onRead},
        {"InvolveStump", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        mgtest::MemoryPreferences prefs;
        mgtest::TestWorld w;
        // The type is wrapped in a string for the comparison because comparing two character
        // pointers would compare addresses and not text. Only the keypad key gets a label.
        w.Load("S", mg::Json::parse(std::string(R"({"objects":[
          {"name":"Thing","components":[{"type":")") +
                                    c.type + R"(")" +
                                    (std::string(c.type) == "InvolveCodeLockButton"
                                         ? R"(,"buttonText":{"_textEn":"7","_textRu":"7"})"
                                         : "") +
                                    R"(}]},
          {"name":"Key","components":[{"type":"PickUpComponent"}]}]})"));
        mg::GameObject* thing = w.Find("Thing");
        auto* involve = thing->GetComponent<InvolveComponent>();
        involve->Init(w.Find("Key")->GetComponent<PickUpComponent>()->SharedItem());
        ASSERT_FALSE(involve->HaveInvolvePermission());
        int worked = 0, involved = 0;
        auto sub = involve->OnInvolved.Subscribe([&] { ++involved; });
        // Declared outside the condition so that the subscription lasts until the end of the round
        // and not just to the end of the if statement.
        mg::Subscription watching;
        if (c.watch) watching = c.watch(*thing, worked);
        involve->Involve(true, nullptr);
        // Gives the stump's removal a frame to take effect. From here on the earlier pointers to
        // it may be stale, hence the new lookup by name.
        w.Frames(1);
        if (c.watch)
            EXPECT_EQ(worked, 1);
        else
            EXPECT_EQ(w.Find("Thing"), nullptr) << "the stump is cleared away";
        EXPECT_EQ(involved, c.raisesInvolved ? 1 : 0);
    }
}

// The event, the callback and the showing of the effect all happen inside Involve. After the
// configured delay of 1 second the effect object is gone, while the crate stays with its collider
// switched off.
TEST(InvolveParticle, WithoutDestroySelfItLeavesItsObjectWithoutColliderOnceTheEffectIsGone) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Crate","components":[{"type":"BoxCollider"},
        {"type":"InvolveParticle","_particleSystem":"Dust","_destroyDelay":1.0}]},
      {"name":"Dust","active":false,"components":[{"type":"ParticleSystem"}]}]})"));
    auto* crate = w.Find("Crate")->GetComponent<InvolveParticle>();
    int involved = 0;
    auto sub = crate->OnInvolved.Subscribe([&] { ++involved; });
    int calledBack = 0;
    crate->Involve(true, [&] { ++calledBack; });
    EXPECT_EQ(involved, 1);
    EXPECT_EQ(calledBack, 1);
    EXPECT_TRUE(w.Find("Dust")->activeSelf());
    // Just past the delay of 1.0 set in the scene.
    w.Seconds(1.1f);
    EXPECT_EQ(w.Find("Dust"), nullptr);
    ASSERT_NE(w.Find("Crate"), nullptr);
    EXPECT_FALSE(w.Find("Crate")->GetComponent<mg::BoxCollider>()->enabled());
}

// With no locks on it, the main door grants permission even to a blank item, and asking for an
// unknown lock id leaves the current lock null. Using it opens the InvolveDoor on its child, which
// has no animation or sound in this scene, so a door must be able to open without them.
TEST(InvolveMainDoor, WithoutLocksItOpensItsChildDoor) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[{"name":"Main","components":[{"type":"InvolveMainDoor"}],
      "children":[{"name":"Wing","components":[{"type":"InvolveDoor"}]}]}]})"));
    auto* main = w.Find("Main")->GetComponent<InvolveMainDoor>();
    int involved = 0;
    auto sub = main->OnInvolved.Subscribe([&] { ++involved; });
    EXPECT_TRUE(main->GetInvolvePermission(Item()));
    main->ActivateLock("NOSUCHID");
    EXPECT_EQ(main->CurrentLock(), nullptr);
    main->Involve(true, nullptr);
    EXPECT_TRUE(w.Find("Main/Wing")->GetComponent<InvolveDoor>()->IsOpened());
    EXPECT_EQ(involved, 1);
}

// The scene names the pick-up's object and the lock resolves that to the item it carries. Use
// before the key is offered does nothing, and a wrong item is refused without spoiling the later
// offer of the right one.
TEST(InvolveLock, OpensOnlyWithTheItemOfItsPickUpAndThenTakesItselfOff) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Padlock","components":[{"type":"AudioSource","playOnAwake":false},{"type":"InvolveLock","requiredItem":"Key"}]},
      {"name":"Key","components":[{"type":"PickUpComponent"}]},
      {"name":"Nail","components":[{"type":"PickUpComponent"}]}]})"));
    // The link from the lock to the pick-up's item is expected to be in place after the first
    // frame.
    w.Frames(1);
    auto* lock = w.Find("Padlock")->GetComponent<InvolveLock>();
    const Item& key = w.Find("Key")->GetComponent<PickUpComponent>()->GetItem();
    const Item& nail = w.Find("Nail")->GetComponent<PickUpComponent>()->GetItem();
    int sceneEvents = 0, involved = 0;
    // The lock has two similarly named events, OnInvolve with a string and OnInvolved without
    // arguments; one successful use must raise each exactly once.
    auto s1 = lock->OnInvolve.Subscribe([&](const std::string&) { ++sceneEvents; });
    auto s2 = lock->OnInvolved.Subscribe([&] { ++involved; });

    EXPECT_EQ(lock->RequiredItem().get(), &key) << "the pick-up's own item, not a copy";
    lock->Involve(true, nullptr);
    EXPECT_EQ(involved, 0);
    EXPECT_FALSE(lock->GetInvolvePermission(nail));
    EXPECT_TRUE(lock->GetInvolvePermission(key));
    mg::LogCapture log;
    lock->Involve(true, nullptr);
    EXPECT_TRUE(log.Contains("lock activated"));
    EXPECT_EQ(sceneEvents, 1);
    EXPECT_EQ(involved, 1);
    // Checks at 0.9 and 1.1 seconds bracket the delay of one second. Only the component goes, so
    // the object is still found afterwards, and the component is fetched anew each time because
    // the earlier pointer dangles once it has gone.
    w.Seconds(0.9f);
    EXPECT_NE(w.Find("Padlock")->GetComponent<InvolveLock>(), nullptr);
    w.Seconds(0.2f);
    EXPECT_EQ(w.Find("Padlock")->GetComponent<InvolveLock>(), nullptr);
    EXPECT_NE(w.Find("Padlock"), nullptr);
}

// All three kinds share the same gate: the first use, before the item is offered, must raise
// nothing, and the use after it raises OnInvolved once and switches the collider off. They differ
// in what follows, which the table's last two columns describe.
TEST(InvolveComponent, ObstaclesNeedTheirItemThenLoseTheirColliderAndGoAfterTheirDelay) {
    struct Case {
        const char* type;
        const char* fields;
        float goneAfter;    // seconds; 0 when the object stays
        const char* shown;  // object that appears, or null
    };
    // The first row sets its delay in the scene. The glass row sets none, so its 2 seconds are the
    // component's own default. The totem is never removed and shows another object instead.
    const Case cases[] = {
        {"InvolveObstacle", R"(,"_destroyDelay":1.5)", 1.5f, nullptr},
        {"InvolveGlassObstacle", R"(,"_window":"Extra")", 2.f, nullptr},
        {"InvolveTotem", R"(,"_totem":"Extra")", 0.f, "Extra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        mgtest::TestWorld w;
        w.Load("S", mg::Json::parse(std::string(R"({"objects":[
          {"name":"Thing","components":[{"type":"BoxCollider"},{"type":")") +
                                    c.type + "\"" + c.fields + R"(}]},
          {"name":"Extra"},
          {"name":"Axe","components":[{"type":"PickUpComponent"}]}]})"));
        auto* thing = w.Find("Thing")->GetComponent<InvolveComponent>();
        auto axe = w.Find("Axe")->GetComponent<PickUpComponent>()->SharedItem();
        if (c.shown) {
            // No frame has run yet, so the totem must hide its object while the scene is loading.
            EXPECT_FALSE(w.Find(c.shown)->activeSelf()) << "hidden until used";
        }
        thing->Init(axe);
        int involved = 0;
        auto sub = thing->OnInvolved.Subscribe([&] { ++involved; });
        thing->Involve(true, nullptr);
        EXPECT_EQ(involved, 0);
        ASSERT_TRUE(thing->GetInvolvePermission(*axe));
        thing->Involve(true, nullptr);
        EXPECT_EQ(involved, 1);
        // Checked in the same instant as the use: the way is free at once, even where the object
        // stays in the scene for a while longer.
        EXPECT_FALSE(w.Find("Thing")->GetComponent<mg::BoxCollider>()->enabled());
        if (c.shown) {
            EXPECT_TRUE(w.Find(c.shown)->activeSelf());
        }
        if (c.goneAfter > 0.f) {
            // Looks 0.1 seconds on either side of the delay: for 1.5 the object must still be
            // there at 1.4 and be gone at 1.6.
            w.Seconds(c.goneAfter - 0.1f);
            EXPECT_NE(w.Find("Thing"), nullptr);
            w.Seconds(0.2f);
            EXPECT_EQ(w.Find("Thing"), nullptr);
        } else {
            // Longer than either delay in the table, so an object that was wrongly scheduled for
            // removal would have gone by now.
            w.Seconds(3.f);
            EXPECT_NE(w.Find("Thing"), nullptr);
        }
    }
}

// Goes through the real input path, from a touch on the screen to the key's click, instead of
// calling Involve. The wall has a collider of the same size, so the first tap lands on an object
// that is simply not the key.
TEST(InvolveCodeLockButton, ATouchOnTheKeyItselfPressesItButATouchBesideItDoesNot) {
    mgtest::MemoryPreferences prefs;
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[
      {"name":"Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
      {"name":"Key4","position":[0,0,3],"components":[{"type":"BoxCollider","size":[0.3,0.3,0.1]},
        {"type":"InvolveCodeLockButton","buttonText":{"_textEn":"4","_textRu":"4"}}]},
      {"name":"Wall","position":[2,0,3],"components":[{"type":"BoxCollider","size":[0.3,0.3,0.1]}]}]})"));
    w.Frames(1);
    auto* key = w.Find("Key4")->GetComponent<InvolveCodeLockButton>();
    std::string pressed;
    // Labels are appended, so a press from the wall tap or a double press would show up as extra
    // characters.
    auto sub = key->OnClick.Subscribe([&](const std::string& label) { pressed += label; });
    // Projects the object's position to screen coordinates and plays a touch there under one
    // finger id, with a frame after each phase so that both the start and the end are processed. A
    // failed assertion in here leaves only the lambda, not the test.
    auto tap = [&](const char* name) {
        auto* camera = mg::Camera::main();
        ASSERT_NE(camera, nullptr);
        mg::Vector3 at = camera->WorldToScreenPoint(w.Find(name)->transform().position(), {1280.f, 720.f});
        auto* input = mg::InputSystem::Current();
        input->FeedTouch(1, mg::TouchPhase::Began, {at.x, at.y});
        w.Frames(1);
        input->FeedTouch(1, mg::TouchPhase::Ended, {at.x, at.y});
        w.Frames(1);
    };
    tap("Wall");
    EXPECT_EQ(pressed, "");
    tap("Key4");
    EXPECT_EQ(pressed, "4");
}
