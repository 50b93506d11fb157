#include "Platform/PlatformComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/Video/VideoComponents.h"

namespace mg {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterUIComponents(registry);
    RegisterVideoComponents(registry);
}

}  // namespace mg
