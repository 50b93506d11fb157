#include "Platform/Replay/StateHash.h"

#include <bit>
#include <random>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

namespace mg {
namespace {

// A word at a time (a byte-wise hash cost a busy scene a quarter of a millisecond a frame),
// folded to 32 bits at the end.
struct Mix {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        h = (h ^ v) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    void Add(float v) { Add(std::uint64_t(std::bit_cast<std::uint32_t>(v))); }
    void Add(double v) { Add(std::bit_cast<std::uint64_t>(v)); }
    void Add(const Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Quaternion& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
};

void AddScene(Mix& f, const Scene& scene) {
    f.Add(std::uint64_t(scene.objects().size()));
    for (const auto& object : scene.objects()) {
        const Transform& t = object->transform();
        std::uint64_t flags = object->activeSelf() ? 1u : 0u;
        for (const auto& c : object->components())
            flags = flags * 3 + (c->enabled() ? 1u : 2u);
        f.Add(flags);
        f.Add(t.localPosition());
        f.Add(t.localRotation());
        f.Add(t.localScale());
    }
}

}  // namespace

std::uint32_t StateHash::Of(const Engine& engine) {
    Mix f;
    f.Add(Time::frameCount());
    f.Add(Time::time());
    f.Add(Time::unscaledTime());
    f.Add(Time::timeScale());
    // The generator's next draw, from a copy: what it would give next tells its state apart.
    std::mt19937_64 copy = Random::Generator();
    f.Add(copy());
    auto& scenes = const_cast<Engine&>(engine).scenes();
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (const Scene* s = scenes.GetSceneAt(i)) AddScene(f, *s);
    AddScene(f, scenes.DontDestroyOnLoadScene());
    return static_cast<std::uint32_t>(f.h ^ (f.h >> 32));
}

}  // namespace mg
