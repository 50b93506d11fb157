#include "Platform/PlatformSystems.h"

#include "Platform/Core/Engine.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/Video/VideoComponents.h"

namespace mg {

void InstallPlatformSystems(Engine& engine, bool headless) {
    InstallUI(engine);
    InstallVideo(engine);
    (void)headless;
}

}  // namespace mg
