/*
 * Checks what the player aims at, picks up and uses in a small room built from JSON. The PlayerAim
 * fixture loads the room and records pick-up and involve events in two lists. Tests turn the
 * player with Face, then read the current targets or call Interact(); the last one feeds touches
 * at projected screen points instead. The lists grow through a test, so later steps compare
 * against running totals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Rendering/Camera.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFixture.h"
#include "Player/PlayerInteraction.h"
#include "World/InvolveComponent.h"
#include "World/PickUpComponent.h"

namespace {

// The collider comes first and the components in more follow it; with the default empty array the
// object is a bare box.
mg::Json PlayerInteractionBox(const std::string& name, mg::Vector3 at, mg::Json more = mg::Json::array()) {
    mg::Json components = mg::Json::array({{{"type", "BoxCollider"}, {"size", {0.3, 0.3, 0.3}}}});
    for (auto& c : more)
        components.push_back(c);
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

mg::Json PlayerInteractionPickUp(const std::string& item, const std::string& type) {
    return {{"type", "PickUpComponent"}, {"_item", {{"_name", item}, {"_itemType", type}}}};
}

// Ahead a key, to the right the lamp, to the left a cabinet whose handle is aimed at, behind a
// key out of reach (the interaction distance is 2.1); a coin beside the key and one far off.
mg::Json PlayerInteractionRoom() {
    // The cabinet has no collider of its own: only its child has one, at the same spot because the
    // child's offset is zero.
    mg::Json cabinet = {{"name", "Cabinet"},
                        {"position", {-1.5, 1.6, 0}},
                        {"components", {{{"type", "InvolveComponent"}}}},
                        {"children", {PlayerInteractionBox("Handle", {0, 0, 0})}}};
    return mg::Json::array(
        {PlayerInteractionBox("Key", {0, 1.6f, 1.5f}, {PlayerInteractionPickUp("Key", "Key")}),
         PlayerInteractionBox("Lamp", {1.5f, 1.6f, 0}, {PlayerInteractionPickUp("Lamp", "Lamp")}), cabinet,
         PlayerInteractionBox("FarKey", {0, 1.6f, -4.f}, {PlayerInteractionPickUp("FarKey", "Key")}),
         PlayerInteractionBox("Coin", {0.5f, 1.6f, 1.5f}, {PlayerInteractionPickUp("Coin", "Tool")}),
         PlayerInteractionBox("FarCoin", {0.f, 2.6f, 4.f}, {PlayerInteractionPickUp("FarCoin", "Tool")})});
}

class PlayerAim : public ::testing::Test {
protected:
    PlayerAim() : p(PlayerInteractionRoom()) {
        subs.push_back(player().OnPickUp.Subscribe([this](PickUpComponent* c) { picked.push_back(c); }));
        subs.push_back(player().OnInvolve.Subscribe([this](InvolveComponent* c) { involved.push_back(c); }));
    }
    // The frame after the turn lets the targets be worked out again; without it a test could read
    // those of the old direction.
    void Face(float yaw) {
        p.w.Find("Player")->transform().SetRotation(mg::Math::Euler(0.f, yaw, 0.f));
        p.w.Frames(1);
    }
    PlayerController& player() { return *p.w.Find("Player")->GetComponent<PlayerController>(); }
    PlayerInteraction& interaction() { return *p.w.Find("Player")->GetComponent<PlayerInteraction>(); }

    mgtest::PlayerWorld p;
    // Declared after p, so these handles are destroyed before the world they were taken from.
    std::vector<mg::Subscription> subs;
    std::vector<PickUpComponent*> picked;
    std::vector<InvolveComponent*> involved;
};

struct AimCase {
    float yaw;
    const char* pickUp;  // object name, or nullptr
    const char* involve;
};

TEST_F(PlayerAim, TheViewRayTargetsWhatIsAimedAtWithinReach) {
    // At yaw 0 the ray runs along x = 0 and meets the key, which spans -0.15 to 0.15, but misses
    // the coin, which starts at 0.35. The repeated last case shows that a target comes back after
    // a direction with none.
    const AimCase cases[] = {
        {0.f, "Key", nullptr},       {90.f, "Lamp", nullptr},
        {-90.f, nullptr, "Cabinet"},  // the handle's parent carries the component
        {180.f, nullptr, nullptr},    // too far
        {0.f, "Key", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        Face(c.yaw);
        auto* pick = interaction().GetPickUpComponent();
        auto* involve = interaction().GetInvolveComponent();
        // A missing target and a nullptr in the table both become an empty name, so they compare
        // equal and no null is dereferenced.
        EXPECT_EQ(pick ? pick->gameObject().name() : "", c.pickUp ? c.pickUp : "");
        EXPECT_EQ(involve ? involve->gameObject().name() : "", c.involve ? c.involve : "");
        EXPECT_EQ(interaction().HaveInteractObject(), c.pickUp || c.involve);
    }
}

TEST_F(PlayerAim, PickingUpAddsTheItemToTheFoundListButNeverTheLamp) {
    Face(0.f);
    player().Interact();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->gameObject().name(), "Key");
    ASSERT_EQ(interaction().FoundItems().size(), 1u);
    EXPECT_EQ(interaction().FoundItems()[0], picked[0]->SharedItem()) << "the pick-up's own item, not a copy";
    EXPECT_FALSE(interaction().HaveInteractObject()) << "targets are dropped after the pick-up";
    p.w.Seconds(0.5f);
    EXPECT_FALSE(p.w.Find("Key")->activeInHierarchy());

    Face(90.f);
    player().Interact();
    EXPECT_EQ(picked.size(), 2u);
    // The lamp raised the event, so picked grew to 2, yet the list still holds just the key.
    EXPECT_EQ(interaction().FoundItems().size(), 1u);

    // Nothing aimed at: nothing happens.
    Face(180.f);
    player().Interact();
    EXPECT_EQ(picked.size(), 2u);
}

TEST_F(PlayerAim, AnObjectThatNeedsNoItemIsUsedAtOnce) {
    Face(-90.f);
    player().Interact();
    ASSERT_EQ(involved.size(), 1u);
    EXPECT_EQ(involved[0]->gameObject().name(), "Cabinet");
}

TEST_F(PlayerAim, TappingAnItemInReachTakesItWhereverTheViewPoints) {
    Face(0.f);
    auto* camera = mg::Camera::main();
    ASSERT_NE(camera, nullptr);
    auto tap = [&](const char* name) {
        // The object's position is projected onto a 1280 by 720 screen. The touch begins and ends
        // at that point with a frame after each phase, so the two are not merged into one update.
        const mg::Vector3 at =
            camera->WorldToScreenPoint(p.w.Find(name)->transform().position(), {1280.f, 720.f});
        auto* input = mg::InputSystem::Current();
        input->FeedTouch(1, mg::TouchPhase::Began, {at.x, at.y});
        p.w.Frames(1);
        input->FeedTouch(1, mg::TouchPhase::Ended, {at.x, at.y});
        p.w.Frames(1);
    };
    // The far coin, 4 ahead, goes first so that an empty list proves it was refused. The near one
    // is 0.5 across and 1.5 ahead, about 1.58 away and within 2.1, though the view points at the
    // key.
    tap("FarCoin");
    EXPECT_TRUE(picked.empty());
    tap("Coin");
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->gameObject().name(), "Coin");
    EXPECT_EQ(interaction().FoundItems().back(), picked[0]->SharedItem());
}

}  // namespace
