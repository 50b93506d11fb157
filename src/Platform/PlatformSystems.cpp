#include "Platform/PlatformSystems.h"

#include "Platform/Core/Engine.h"

namespace mg {

void InstallPlatformSystems(Engine& engine, bool headless) {
    (void)engine;
    (void)headless;
}

}  // namespace mg
