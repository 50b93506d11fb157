/*
 * Collects the renderers in Start and writes one alpha into a named colour of their materials.
 * Both fades are coroutines that step this alpha once a frame until it reaches the target. Neither
 * stops the other, so run one at a time.
 */
#include "Effects/ShaderAlphaFadeing.h"

#include "Effects/ShaderRenderers.h"
#include "Platform/Core/Time.h"
#include "Platform/Rendering/Material.h"
#include "Platform/SceneData/FieldVisitor.h"

void ShaderAlphaFadeing::Visit(mg::FieldVisitor& v) {
    v("propertyName", propertyName);
}

void ShaderAlphaFadeing::Start() {
    renderers = ShaderRenderers::Collect(gameObject());
    // Must follow Collect, since SetAlpha walks the list filled there.
    SetAlpha(0.f);
}

void ShaderAlphaFadeing::SetAlpha(float value) {
    for (auto& ref : renderers) {
        auto* r = ref.Get();
        if (!r || !r->material) continue;
        // The colour is read back first so that only its alpha changes.
        mg::Color c = r->material->GetColor(propertyName);
        c.a = value;
        r->material->SetColor(propertyName, c);
    }
}

mg::Routine ShaderAlphaFadeing::FadeIn(float time, float startAplpha, float targetAplpha) {
    float alpha = startAplpha;
    SetAlpha(alpha);
    // At rate 0.5, going from 0 to 1 takes 2 seconds. The rate must be above 0 or the loop does
    // not end; a start at or above the target skips it.
    while (alpha < targetAplpha) {
        co_await mg::NextFrame();
        alpha += mg::Time::deltaTime() * time;
        SetAlpha(alpha);
    }
    // The last step may overshoot, so the exact target is written once more.
    SetAlpha(targetAplpha);
}

mg::Routine ShaderAlphaFadeing::FadeOut(float time, float startAplpha, float targetAplpha) {
    float alpha = startAplpha;
    SetAlpha(alpha);
    while (alpha > targetAplpha) {
        co_await mg::NextFrame();
        alpha -= mg::Time::deltaTime() * time;
        SetAlpha(alpha);
    }
    SetAlpha(targetAplpha);
}
