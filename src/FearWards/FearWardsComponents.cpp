#include "FearWards/FearWardsComponents.h"

#include "FearWards/FearWardFirstPopup.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterFearWardsComponents(mg::ComponentRegistry& registry) {
    registry.Register<FearWardFirstPopup>();
}
