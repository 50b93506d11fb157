// Scene files as the loader reads them: the input is written as scenes/F.json and as
// templates/F.json (so it may place itself), beside a few fixed templates, then loaded as a
// scene and instantiated as a template. Every outcome is fine except a crash.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Files/Files.h"
#include "Platform/PlatformComponents.h"
#include "Platform/PlatformSystems.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

const fs::path& Root() {
    static const fs::path root = [] {
        fs::path r = fs::temp_directory_path() / ("maulgrim-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(r / "scenes");
        fs::create_directories(r / "templates");
        Write(r / "scenes" / "Empty.json", R"({"objects":[]})");
        Write(r / "templates" / "Lamp.json",
              R"({"name":"Lamp","position":[1,2,3],"children":[{"name":"Bulb","template":"Leaf"}]})");
        Write(r / "templates" / "Leaf.json", R"({"name":"Leaf","scale":[1,1,1]})");
        Write(r / "templates" / "Loop.json", R"({"name":"Loop","children":[{"template":"Loop"}]})");
        setenv("MAULGRIM_CONTENT_DIR", r.c_str(), 1);
        mg::RegisterPlatformComponents(mg::ComponentRegistry::Instance());
        // Content errors are expected by the thousand; only crashes count.
        mg::Log::AddSink([](const mg::LogLine&) {});
        return r;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = Root();
    std::string text(reinterpret_cast<const char*>(data), size);
    Write(root / "scenes" / "F.json", text);
    Write(root / "templates" / "F.json", text);

    auto engine = std::make_unique<mg::Engine>();
    mg::InstallPlatformSystems(*engine, true);
    engine->scenes().SetSource(std::make_unique<mg::SceneLoader>(root));
    if (engine->scenes().LoadSceneImmediate("F")) engine->Frame(1.f / 60.f);

    auto again = std::make_unique<mg::Engine>();
    engine.reset();
    mg::InstallPlatformSystems(*again, true);
    again->scenes().SetSource(std::make_unique<mg::SceneLoader>(root));
    if (mg::Scene* empty = again->scenes().LoadSceneImmediate("Empty")) {
        std::string error;
        mg::SceneLoader(root).Instantiate("F", *empty, error);
        again->Frame(1.f / 60.f);
    }
    return 0;
}
