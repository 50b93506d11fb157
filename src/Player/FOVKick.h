#pragma once

#include "Platform/Core/Ref.h"
#include "Platform/Core/Routine.h"

namespace mg {
class Camera;
class FieldVisitor;
}  // namespace mg

/// Widens the view a little when the player breaks into a run, and narrows it back.
class FOVKick {
public:
    void Visit(mg::FieldVisitor& v);

    void Setup(mg::Camera* camera);
    /// Run them on the owning component, one at a time.
    mg::Routine FOVKickUp();
    mg::Routine FOVKickDown();

    float FOVIncrease = 4.f;
    float TimeToIncrease = 0.6f;
    float TimeToDecrease = 0.6f;

private:
    mg::Ref<mg::Camera> _camera;
    float _originalFov = 60.f;
};
