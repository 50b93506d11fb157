#pragma once

#include <vector>

#include "Core/ISecondSightService.h"
#include "Core/SceneSingelton.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
}

/// The hint that points at what the current quest wants found: a pointer on the screen for each.
/// Using or picking up any one of them takes every pointer away.
class SecondSight : public SceneSingelton<SecondSight>, public ISecondSightService {
    MG_COMPONENT(SecondSight)
public:
    void Awake() override;
    void OnDestroy() override;

    /// The hint button: points at the current quest's objects to find.
    void Outline() override;
    /// A quest set its objects to find: each gets a helper that notices it being used.
    void AvalibleFindObjects(const std::vector<mg::GameObject*>& findObjects);
    /// Pointers for the objects that have none yet.
    void AddOutlineObj(const std::vector<mg::GameObject*>& objs);
    /// `obj` was found: it stops being a target, and every pointer goes.
    void UnOutline(mg::GameObject* obj);
    /// Removes the pointers but remembers the objects.
    void DisableOutlining();

    bool IsAvalibleFindObjects() const { return _avalibleFindObjects; }
    const std::vector<mg::Ref<mg::GameObject>>& OutlinedObjects() const { return _objs; }

private:
    std::vector<mg::Ref<mg::GameObject>> _objs;
    bool _avalibleFindObjects = false;
};
