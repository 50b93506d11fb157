#pragma once

#include "Core/CrossSceneSingelton.h"
#include "Platform/Core/Event.h"

/// The screen-brightness setting: stored, and set on the main camera's overlay.
class BrightnessSingelton : public CrossSceneSingelton<BrightnessSingelton> {
    MG_COMPONENT(BrightnessSingelton)
public:
    static constexpr const char* _brightnessParam = "BrightnessVolume";
    static constexpr float kDefaultBrightness = 1.5f;

    void Awake() override;

    /// The stored value; when nothing is stored, 1.5 is stored and returned.
    static float BrightnessVolume();
    static void SetBrightnessVolume(float value);
    /// Stores `value` and gives it to the main camera's overlay, when there is one.
    void SetBrightness(float value);

protected:
    void OnSingeltonDestroy() override;

private:
    mg::Subscription _sceneLoaded;
};
