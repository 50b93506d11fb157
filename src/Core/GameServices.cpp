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

Slots& S() {
    static Slots slots;
    return slots;
}

// The previous run's providers are gone with their engine.
const bool kResetWithEngine = [] {
    mg::Engine::RegisterStaticReset([] { GameServices::Reset(); });
    return true;
}();

}  // namespace

ServiceSlot<IEnemyService>& GameServices::Enemy() {
    return S().enemy;
}

ServiceSlot<IQuestService>& GameServices::Quests() {
    return S().quests;
}

ServiceSlot<INoiseService>& GameServices::Noise() {
    return S().noise;
}

ServiceSlot<IPlayerService>& GameServices::Player() {
    return S().player;
}

ServiceSlot<ISecondSightService>& GameServices::SecondSight() {
    return S().secondSight;
}

ServiceSlot<ITutorialService>& GameServices::Tutorial() {
    return S().tutorial;
}

ServiceSlot<IFearWardService>& GameServices::FearWard() {
    return S().fearWard;
}

void GameServices::Reset() {
    auto& s = S();
    s.enemy.Reset();
    s.quests.Reset();
    s.noise.Reset();
    s.player.Reset();
    s.secondSight.Reset();
    s.tutorial.Reset();
    s.fearWard.Reset();
}
