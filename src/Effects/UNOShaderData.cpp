/*
 * Copies its three fields into global shader values in Start. Changing a field afterwards has no
 * effect by itself, and since the values are global, the last such component to start decides
 * them.
 */
#include "Effects/UNOShaderData.h"

#include "Platform/Rendering/ShaderGlobals.h"
#include "Platform/SceneData/FieldVisitor.h"

void UNOShaderData::Visit(mg::FieldVisitor& v) {
    v("UNOShaderShadowColor", UNOShaderShadowColor);
    v("UNOShaderLightmapOpacity", UNOShaderLightmapOpacity);
    v("UNOShaderShadowFalloff", UNOShaderShadowFalloff);
}

void UNOShaderData::Start() {
    mg::ShaderGlobals::SetGlobalColor("_UNOShaderShadowColor", UNOShaderShadowColor);
    mg::ShaderGlobals::SetGlobalFloat("_UNOShaderLightmapOpacity", UNOShaderLightmapOpacity);
    mg::ShaderGlobals::SetGlobalFloat("_UNOShaderShadowFalloff", UNOShaderShadowFalloff);
}
