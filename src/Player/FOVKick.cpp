/*
 * Eases the camera's field of view between its original value, captured by Setup, and that value
 * plus FOVIncrease. Both routines write the same camera field, so they must not overlap.
 */
#include "Player/FOVKick.h"

#include <algorithm>

#include "Platform/Core/Time.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/SceneData/FieldVisitor.h"

void FOVKick::Visit(mg::FieldVisitor& v) {
    v("FOVIncrease", FOVIncrease);
    v("TimeToIncrease", TimeToIncrease);
    v("TimeToDecrease", TimeToDecrease);
}

void FOVKick::Setup(mg::Camera* camera) {
    _camera.Reset(camera);
    if (camera) _originalFov = camera->fieldOfView;
}

mg::Routine FOVKick::FOVKickUp() {
    // Starts from wherever the last kick left the view, so a quick change does not jump.
    auto* camera = _camera.Get();
    if (!camera || TimeToIncrease <= 0.f || FOVIncrease == 0.f) co_return;
    // Converts the current view back into elapsed time. With a base of 60, an increase of 4 and a
    // duration of 0.6, a view at 62 is halfway, so t starts at 0.3.
    float t = std::clamp((camera->fieldOfView - _originalFov) / FOVIncrease, 0.f, 1.f) * TimeToIncrease;
    while (t < TimeToIncrease) {
        // The camera may disappear while the routine is suspended, so it is fetched again after
        // each wait.
        if (!(camera = _camera.Get())) co_return;
        camera->fieldOfView = _originalFov + FOVIncrease * (t / TimeToIncrease);
        t += mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    if ((camera = _camera.Get())) camera->fieldOfView = _originalFov + FOVIncrease;
}

mg::Routine FOVKick::FOVKickDown() {
    auto* camera = _camera.Get();
    if (!camera || TimeToDecrease <= 0.f || FOVIncrease == 0.f) co_return;
    float t = std::clamp((camera->fieldOfView - _originalFov) / FOVIncrease, 0.f, 1.f) * TimeToDecrease;
    while (t > 0.f) {
        if (!(camera = _camera.Get())) co_return;
        camera->fieldOfView = _originalFov + FOVIncrease * (t / TimeToDecrease);
        t -= mg::Time::deltaTime();
        co_await mg::NextFrame();
    }
    // Lands exactly on the original value, which the last frame's step would otherwise miss.
    if ((camera = _camera.Get())) camera->fieldOfView = _originalFov;
}
