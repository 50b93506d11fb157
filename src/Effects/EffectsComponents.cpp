/*
 * Makes the effects components known to the registry it is given, one Register call for each type.
 */
#include "Effects/EffectsComponents.h"

#include "Effects/ProbeRef.h"
#include "Effects/ShaderAlphaFadeing.h"
#include "Effects/ShaderAnimationAlpha.h"
#include "Effects/ShaderAnimationValue.h"
#include "Effects/SpriteAnimationController.h"
#include "Effects/UNOShaderData.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterEffectsComponents(mg::ComponentRegistry& r) {
    r.Register<ProbeRef>();
    r.Register<ShaderAlphaFadeing>();
    r.Register<ShaderAnimationAlpha>();
    // ShaderKeyAnimation, the base of this type and the one before it, is not registered: its
    // Apply is pure virtual, so no object of it can be created.
    r.Register<ShaderAnimationValue>();
    r.Register<SpriteAnimationController>();
    r.Register<UNOShaderData>();
}
