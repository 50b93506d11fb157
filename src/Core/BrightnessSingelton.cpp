#include "Core/BrightnessSingelton.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Preferences/Preferences.h"
#include "Platform/Rendering/BrightnessOverlay.h"
#include "Platform/Rendering/Camera.h"

void BrightnessSingelton::Awake() {
    // Every scene brings its own camera with the overlay's authored intensity; the stored
    // setting must win over it from the first frame, options window or not.
    if (auto* engine = mg::Engine::Current())
        _sceneLoaded = engine->scenes().sceneLoaded.Subscribe(
            [this](mg::Scene&, mg::LoadSceneMode) { SetBrightness(BrightnessVolume()); });
    SetBrightness(BrightnessVolume());
}

void BrightnessSingelton::OnSingeltonDestroy() {
    _sceneLoaded.Reset();
}

float BrightnessSingelton::BrightnessVolume() {
    if (!mg::Preferences::HasKey(_brightnessParam)) SetBrightnessVolume(kDefaultBrightness);
    return mg::Preferences::GetFloat(_brightnessParam);
}

void BrightnessSingelton::SetBrightnessVolume(float value) {
    mg::Preferences::SetFloat(_brightnessParam, value);
}

void BrightnessSingelton::SetBrightness(float value) {
    SetBrightnessVolume(value);
    auto* camera = mg::Camera::main();
    if (!camera) return;
    if (auto* overlay = camera->gameObject().GetComponent<mg::BrightnessOverlay>())
        overlay->intensity = value;
}
