/*
 * Gathers the component registration of the platform modules behind one call, so that a caller
 * needs to know neither the modules nor their headers.
 */
#include "Platform/PlatformComponents.h"

#include "Platform/Animation/AnimationComponents.h"
#include "Platform/Audio/AudioComponents.h"
#include "Platform/Input/InputComponents.h"
#include "Platform/Navigation/NavigationComponents.h"
#include "Platform/Physics/PhysicsComponents.h"
#include "Platform/Rendering/RenderingComponents.h"
#include "Platform/Rendering/SceneRenderingComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/Video/VideoComponents.h"

namespace mg {

// The same registry goes to each module in the order written. A module joins by having its header
// included above and its call added here.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterAudioComponents(registry);
    RegisterInputComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderingComponents(registry);
    RegisterSceneRenderingComponents(registry);
    RegisterUIComponents(registry);
    RegisterVideoComponents(registry);
}

}  // namespace mg
