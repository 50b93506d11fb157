#pragma once

#include "Platform/Core/Component.h"

namespace mg {

/// The ears of the scene, usually on the main camera: spatial sounds are heard from its
/// transform. With several, the first enabled one hears.
class AudioListener : public Component {
    MG_COMPONENT(AudioListener)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace mg
