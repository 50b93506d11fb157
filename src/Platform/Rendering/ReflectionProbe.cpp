/*
 * Exposes a probe's settings to a field visitor and folds repeated render asks into one flag that
 * the next take clears.
 */
#include "Platform/Rendering/ReflectionProbe.h"

#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

void ReflectionProbe::Visit(FieldVisitor& v) {
    v("resolution", resolution);
    v("mirrorHeight", mirrorHeight);
    v("farClip", farClip);
}

void ReflectionProbe::RenderProbe() {
    ++_requests;
    _pending = true;
}

bool ReflectionProbe::TakeRenderRequest() {
    bool pending = _pending;
    _pending = false;
    return pending;
}

}  // namespace mg
