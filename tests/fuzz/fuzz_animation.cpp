// Animation files as the loaders read them: the input is one file read as a clip and as an
// animator controller (whose states may name clips beside it). Every outcome is fine except a
// crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Platform/Animation/AnimationClip.h"
#include "Platform/Animation/AnimationJson.h"
#include "Platform/Animation/AnimatorController.h"
#include "Platform/Core/Log.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("maulgrim-fuzz-animation-" + std::to_string(::getpid()));
        fs::create_directories(f);
        fs::create_directories(f / "clips");
        const char* door = R"({"curves":[{"path":"","property":"rotation",
            "keys":[{"time":0,"value":[0,0,0]},{"time":1,"value":[0,90,0]}]}],
            "events":[{"time":1,"function":"Opened"}]})";
        std::ofstream(f / "clips" / "walk.json") << door;
        mg::Log::AddSink([](const mg::LogLine&) {});
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    fs::path file = folder / "input.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    mg::Json document;
    std::string error;
    if (!mg::AnimationJson::ReadFile(file, document, error)) return 0;
    if (auto clip = mg::AnimationClip::FromJson(document, "input", "clip", error)) {
        // Sampling walks the keys and events the file described.
        std::vector<const mg::AnimationEvent*> events;
        clip->CollectEvents(0.0, 3.5, true, clip->loop(), events);
        clip->TimeAt(1.25, clip->loop());
    }
    error.clear();
    mg::AnimatorController::FromJson(document, folder.string(), "controller", error);
    return 0;
}
