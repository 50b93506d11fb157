#include "App/GameComponents.h"

#include "Platform/PlatformComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterAllComponents() {
    auto& r = mg::ComponentRegistry::Instance();
    mg::RegisterPlatformComponents(r);
}
