/*
 * Finds the probe once in Awake, then each frame moves the object to the camera's mirror point and
 * renders the probe.
 */
#include "Effects/ProbeRef.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/ReflectionProbe.h"

void ProbeRef::Awake() {
    _probe.Reset(gameObject().GetComponent<mg::ReflectionProbe>());
}

void ProbeRef::Update() {
    mg::ReflectionProbe* probe = _probe.Get();
    mg::Camera* camera = mg::Camera::main();
    if (!probe || !camera) return;
    mg::Vector3 eye = camera->transform().position();
    // A camera at (3, 1.7, 5) puts the probe at (3, -1.7, 5). The move precedes the render so that
    // the picture matches this frame's camera.
    transform().SetPosition({eye.x, -eye.y, eye.z});
    probe->RenderProbe();
}
