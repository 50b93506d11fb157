/*
 * Keeps the service slots in one function-local static and hands out references to them. Providers
 * and callers therefore share the same slot for each interface. A hook registered with the engine
 * empties them all through Reset, so a new run starts with no providers.
 */
#include "Core/GameServices.h"

#include "Platform/Core/Engine.h"

namespace {

struct Slots {
    ServiceSlot<IEnemyService> enemy;
    ServiceSlot<IQuestService> quests;
    ServiceSlot<INoiseService> noise;
    ServiceSlot<IPlayerService> player;
    ServiceSlot<ISecondSightService> secondSight;
    ServiceSlot<ITutorialService> tutorial;
    ServiceSlot<IFearWardService> fearWard;
};

Slots& ServiceSlots() {
    // Built on the first call, so code that runs during static initialisation still gets
    // constructed slots.
    static Slots slots;
    return slots;
}

// The previous run's providers are gone with their engine.
const bool kResetWithEngine = [] {
    mg::Engine::RegisterStaticReset([] { GameServices::Reset(); });
    // The value only gives the constant something to hold; the registration above is the purpose
    // of the initialiser.
    return true;
}();

}  // namespace

ServiceSlot<IEnemyService>& GameServices::Enemy() {
    return ServiceSlots().enemy;
}

ServiceSlot<IQuestService>& GameServices::Quests() {
    return ServiceSlots().quests;
}

ServiceSlot<INoiseService>& GameServices::Noise() {
    return ServiceSlots().noise;
}

ServiceSlot<IPlayerService>& GameServices::Player() {
    return ServiceSlots().player;
}

ServiceSlot<ISecondSightService>& GameServices::SecondSight() {
    return ServiceSlots().secondSight;
}

ServiceSlot<ITutorialService>& GameServices::Tutorial() {
    return ServiceSlots().tutorial;
}

ServiceSlot<IFearWardService>& GameServices::FearWard() {
    return ServiceSlots().fearWard;
}

void GameServices::Reset() {
    // A slot added to Slots needs a line here too, or its provider would outlast the engine it
    // belonged to.
    auto& s = ServiceSlots();
    s.enemy.Reset();
    s.quests.Reset();
    s.noise.Reset();
    s.player.Reset();
    s.secondSight.Reset();
    s.tutorial.Reset();
    s.fearWard.Reset();
}
