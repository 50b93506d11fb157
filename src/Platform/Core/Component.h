#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Core/Assert.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Routine.h"

namespace mg {

class GameObject;
class Transform;
class Collider;
class FieldVisitor;

/// Declares a component's registered type name; put it first in the class body.
#define MG_COMPONENT(Type)                               \
public:                                                  \
    static constexpr std::string_view kTypeName = #Type; \
    std::string_view TypeName() const override {         \
        return kTypeName;                                \
    }

using RoutineId = std::uint64_t;

/// A piece of behaviour or data on a game object. The engine calls the lifecycle
/// operations: Awake (created), OnEnable, Start (before the first Update), Update,
/// FixedUpdate, trigger calls, OnDisable, OnDestroy, OnApplicationQuit.
class Component : public Object {
public:
    ~Component() override;

    virtual std::string_view TypeName() const = 0;
    /// Lists the fields that scene data may set and tools may read.
    virtual void Visit(FieldVisitor&) {}

    /// Set when the component is attached: a component has no game object in its constructor.
    GameObject& gameObject() const {
        MG_ASSERT(_owner, "component used before it was attached to a game object");
        return *_owner;
    }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Starts a routine owned by this component; it runs to its first wait at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;
    std::size_t RunningRoutineCount() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's walks skip components whose class does not override these: the plain versions
    // say so the first time they run.
    virtual void Update() { _skips |= kSkipsUpdate; }
    virtual void FixedUpdate() { _skips |= kSkipsFixedUpdate; }
    virtual void LateUpdate() { _skips |= kSkipsLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) { _skips |= kSkipsTriggerStay; }
    virtual void OnTriggerExit(Collider&) {}

    template <class T>
    T* GetComponent() const;

    /// False once the plain OnTriggerStay has run: the collision world stops calling it.
    bool HandlesTriggerStay() const { return (_skips & kSkipsTriggerStay) == 0; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;

    struct RunningRoutine {
        RoutineId id;
        Routine routine;
        bool stopRequested = false;
    };

    void TickRoutines();

    static constexpr unsigned char kSkipsUpdate = 1, kSkipsFixedUpdate = 2, kSkipsLateUpdate = 4,
                                   kSkipsTriggerStay = 8;

    GameObject* _owner = nullptr;
    // Place in the engine's attach order, and whether it is in the engine's list of routine owners.
    std::uint64_t _sequence = 0;
    bool _inRoutineOwners = false;
    unsigned char _skips = 0;
    bool _enabled = true;
    bool _awakeCalled = false;
    bool _enableCalled = false;
    bool _startCalled = false;
    bool _tickingRoutines = false;
    RoutineId _runningRoutine = 0;
    std::vector<std::unique_ptr<RunningRoutine>> _routines;
};

}  // namespace mg
