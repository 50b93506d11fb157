#pragma once

#include <mutex>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Ref.h"

/// Base of the long-lived services: one instance of T, created on first access and kept
/// across scene loads. Once any T is destroyed (the application is shutting down),
/// Instance() gives null for the rest of the run.
template <class T>
class CrossSceneSingelton : public mg::Component {
public:
    static T* Instance() {
        RegisterReset();
        if (applicationIsQuitting) return nullptr;
        std::lock_guard<std::mutex> guard(Lock());
        mg::Engine* engine = mg::Engine::Current();
        if (!engine) return nullptr;
        if (!_instance) {
            _instance.Reset(engine->FindFirst<T>());
            if (engine->Count<T>() < 2 && !_instance) {
                mg::GameObject* object =
                    engine->CreateGameObject(std::string("(singleton) ") + std::string(T::kTypeName),
                                             &engine->scenes().DontDestroyOnLoadScene());
                _instance.Reset(object->AddComponent<T>());
                mg::DontDestroyOnLoad(object);
            }
        }
        return _instance.Get();
    }

    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

    void OnDestroy() final {
        applicationIsQuitting = true;
        OnSingeltonDestroy();
    }

protected:
    /// What a service does when it is destroyed, besides ending the service.
    virtual void OnSingeltonDestroy() {}

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    // A fresh engine (a new run, or a test) starts without an instance.
    static void RegisterReset() {
        static const bool registered = [] {
            mg::Engine::RegisterStaticReset([] {
                _instance.Reset();
                applicationIsQuitting = false;
            });
            return true;
        }();
        (void)registered;
    }

    static inline mg::Ref<T> _instance;
    static inline bool applicationIsQuitting = false;
};
