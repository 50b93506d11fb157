/*
 * Hands the five fear-ward component types to the registry in one call, so a new component of
 * these windows needs its own Register line here.
 */
#include "FearWards/FearWardsComponents.h"

#include "FearWards/FearWardFirstPopup.h"
#include "FearWards/FearWardItemView.h"
#include "FearWards/FearWardPopup.h"
#include "FearWards/FearWardPopupController.h"
#include "FearWards/FearWardPopupModel.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterFearWardsComponents(mg::ComponentRegistry& registry) {
    registry.Register<FearWardFirstPopup>();
    registry.Register<FearWardPopupModel>();
    registry.Register<FearWardPopupController>();
    registry.Register<FearWardItemView>();
    registry.Register<FearWardPopup>();
}
