#include "Platform/PlatformComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterPlatformComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace mg
