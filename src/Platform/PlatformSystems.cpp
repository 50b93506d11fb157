/*
 * Installs the platform modules' systems into one engine through a single call, in a fixed order.
 */
#include "Platform/PlatformSystems.h"

#include "Platform/Animation/AnimationComponents.h"
#include "Platform/Audio/AudioComponents.h"
#include "Platform/Core/Engine.h"
#include "Platform/Input/InputSystem.h"
#include "Platform/Navigation/NavigationComponents.h"
#include "Platform/Physics/PhysicsComponents.h"
#include "Platform/Rendering/RenderingComponents.h"
#include "Platform/UI/UIComponents.h"
#include "Platform/Video/VideoComponents.h"

namespace mg {

void InstallPlatformSystems(Engine& engine, bool headless) {
    InstallAnimation(engine);
    // Audio is the one installer told whether the engine is headless; the others are called the
    // same way in both modes.
    InstallAudio(engine, headless);
    InstallInput(engine);
    InstallNavigation(engine);
    InstallPhysics(engine);
    InstallRendering(engine);
    InstallUI(engine);
    InstallVideo(engine);
    (void)headless;
}

}  // namespace mg
