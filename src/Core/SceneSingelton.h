#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"

/// Base of the per-scene controllers of the game scene. The component registers itself
/// when created; after its scene is unloaded the handle reads as destroyed until the
/// next game scene registers a new one.
template <class T>
class SceneSingelton : public mg::Component {
public:
    static T* Instance() { return _instance.Get(); }
    static const mg::Ref<T>& InstanceRef() { return _instance; }

protected:
    void InitSingelton() { _instance.Reset(gameObject().template GetComponent<T>()); }

private:
    static inline mg::Ref<T> _instance;
};
