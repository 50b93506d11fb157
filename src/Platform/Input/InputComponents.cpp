/*
 * Registers the joystick and the drag area with a component registry, so that it knows both types.
 */
#include "Platform/Input/InputComponents.h"

#include "Platform/Input/OnScreenJoystick.h"
#include "Platform/Input/TouchDragArea.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<OnScreenJoystick>();
    registry.Register<TouchDragArea>();
}

}  // namespace mg
