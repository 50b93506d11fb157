#pragma once

#include <memory>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/SceneData/MemorySceneSource.h"

namespace mgtest {

/// A headless engine for one test: scenes from JSON in code (or content files),
/// driven by frames of a fixed length.
class TestWorld {
public:
    TestWorld();
    ~TestWorld();

    mg::Engine& engine() { return *_engine; }
    mg::SceneManager& scenes() { return _engine->scenes(); }
    mg::MemorySceneSource& source() { return *_source; }

    /// Adds a scene document under `name` and loads it as the only scene, at once.
    mg::Scene& Load(const std::string& name, const mg::Json& document);
    /// Loads a scene by name (memory first, then content/scenes) as the only scene, at once.
    mg::Scene* LoadNamed(const std::string& name);
    void Frames(int n, float dt = 1.f / 60.f);
    void Seconds(float seconds, float dt = 1.f / 60.f);
    mg::GameObject* Find(const std::string& path);

private:
    std::unique_ptr<mg::Engine> _engine;
    mg::MemorySceneSource* _source = nullptr;
};

}  // namespace mgtest
