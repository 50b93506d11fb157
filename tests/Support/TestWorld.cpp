/*
 * Builds an engine that tests can drive by hand, with scenes taken from JSON documents or content
 * files. The constructor registers components and platform systems before the scene source is
 * attached, so a scene can be loaded as soon as it returns. Time moves only when a test asks for
 * frames.
 */
#include "Support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "App/GameComponents.h"
#include "Platform/Files/Files.h"
#include "Platform/PlatformSystems.h"

namespace mgtest {

TestWorld::TestWorld() {
    RegisterAllComponents();
    mg::Files::SetContentFallback(MAULGRIM_SOURCE_CONTENT);
    _engine = std::make_unique<mg::Engine>();
    mg::InstallPlatformSystems(*_engine, true);
    auto source =
        std::make_unique<mg::MemorySceneSource>(std::make_unique<mg::SceneLoader>(MAULGRIM_SOURCE_CONTENT));
    // The scene manager takes ownership on the next line, so this raw pointer is kept for adding
    // documents later and is valid only while the engine lives.
    _source = source.get();
    _engine->scenes().SetSource(std::move(source));
}

TestWorld::~TestWorld() {
    _engine.reset();
}

mg::Scene& TestWorld::Load(const std::string& name, const mg::Json& document) {
    _source->Add(name, document);
    mg::Scene* scene = LoadNamed(name);
    // A broken fixture fails the test here instead of crashing the run.
    if (!scene) throw std::runtime_error("fixture scene '" + name + "' did not load: " + _engine->failure());
    return *scene;
}

mg::Scene* TestWorld::LoadNamed(const std::string& name) {
    return _engine->scenes().LoadSceneImmediate(name);
}

void TestWorld::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i)
        _engine->Frame(dt);
}

void TestWorld::Seconds(float seconds, float dt) {
    // Rounds up to whole frames; the small tolerance stops float error from adding one, so 2.1 s
    // at 1/60 gives 126.
    Frames(static_cast<int>(std::ceil(seconds / dt - 1e-4f)), dt);
}

mg::GameObject* TestWorld::Find(const std::string& path) {
    for (int i = 0; i < _engine->scenes().sceneCount(); ++i)
        if (auto* g = _engine->scenes().GetSceneAt(i)->FindObject(path)) return g;
    return _engine->scenes().DontDestroyOnLoadScene().FindObject(path);
}

}  // namespace mgtest
