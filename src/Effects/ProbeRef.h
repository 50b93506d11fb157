#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class ReflectionProbe;
}

/// Keeps the reflection probe on its object under the main camera, mirrored across the floor at
/// height 0, and has it drawn every frame: a polished floor then shows the room as the camera's
/// mirror image would see it.
class ProbeRef : public mg::Component {
    MG_COMPONENT(ProbeRef)
public:
    void Awake() override;
    void Update() override;

private:
    mg::Ref<mg::ReflectionProbe> _probe;
};
