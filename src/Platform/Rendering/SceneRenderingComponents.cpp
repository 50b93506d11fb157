/*
 * Enters the component types of the 3D view, from camera and meshes to lights, render settings and
 * reflection probe, into the registry the caller passes in; it keeps no state of its own.
 */
#include "Platform/Rendering/SceneRenderingComponents.h"

#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/MeshFilter.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ReflectionProbe.h"
#include "Platform/Rendering/RenderSettings.h"
#include "Platform/SceneData/ComponentRegistry.h"

namespace mg {

void RegisterSceneRenderingComponents(ComponentRegistry& registry) {
    registry.Register<Camera>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<Light>();
    registry.Register<RenderSettings>();
    registry.Register<ReflectionProbe>();
}

}  // namespace mg
