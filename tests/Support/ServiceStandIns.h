#pragma once

#include <string>

#include <vector>

#include "Core/GameServices.h"
#include "Enemy/SecondSight.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Transform.h"

namespace mgtest {

/// An enemy that only counts what it is asked; registers like the real one.
class StandInEnemy : public mg::Component, public IEnemyService {
    MG_COMPONENT(StandInEnemy)
public:
    void Awake() override { GameServices::Enemy().Register(*this); }
    void OnDestroy() override { GameServices::Enemy().Clear(*this); }

    void OnMakeNoize() override { ++noises; }
    bool IsInDistanceTo(const mg::Transform& target, float distance) const override {
        const float d = away >= 0.f ? away : mg::Math::Distance(transform().position(), target.position());
        return d <= distance;
    }
    void MaulgrimKillOnShelter() override { ++shelterKills; }
    void Stun() override { ++stuns; }
    void UnStun() override { ++releases; }
    void Deactivate() override { ++deactivations; }
    mg::Vector3 Position() const override { return transform().position(); }
    bool IsDetectPlayer() const override { return detects; }
    int InFloorCount() const override { return floor; }

    int noises = 0, shelterKills = 0, stuns = 0, releases = 0, deactivations = 0;
    /// When >= 0, how far every target is, wherever it stands.
    float away = -1.f;
    bool detects = false;
    int floor = 0;
};

/// A fear-ward window that only counts how often it was opened; registers like the real one.
class StandInFearWard : public mg::Component, public IFearWardService {
    MG_COMPONENT(StandInFearWard)
public:
    void Awake() override { GameServices::FearWard().Register(*this); }
    void OnDestroy() override { GameServices::FearWard().Clear(*this); }

    void ShowFearWardPopup() override { ++shows; }

    int shows = 0;
};

/// A quest sequencer that answers the current quest and hands second sight a list of its own.
class StandInQuests : public mg::Component, public IQuestService {
    MG_COMPONENT(StandInQuests)
public:
    void Awake() override { GameServices::Quests().Register(*this); }
    void OnDestroy() override { GameServices::Quests().Clear(*this); }
    std::string CurrentQuestId() const override { return quest; }
    void UseSecondSight() override {
        std::vector<mg::GameObject*> objects;
        for (auto& ref : targets)
            if (auto* go = ref.Get()) objects.push_back(go);
        if (auto* sight = SecondSight::Instance()) sight->AddOutlineObj(objects);
    }
    void ResetQuestsProgress() override { ++resets; }

    std::string quest;
    std::vector<mg::Ref<mg::GameObject>> targets;
    int resets = 0;
};

/// Adds a stand-in on a new object kept across scene loads.
template <class T>
T& AddStandIn(mg::Engine& engine, const std::string& name) {
    mg::GameObject* object = engine.CreateGameObject(name, &engine.scenes().DontDestroyOnLoadScene());
    mg::DontDestroyOnLoad(object);
    return *object->AddComponent<T>();
}

}  // namespace mgtest
