/*
 * Resolves the hit object's transform afresh on each call.
 */
#include "Platform/Physics/RaycastHit.h"

namespace mg {

Transform* RaycastHit::transform() const {
    GameObject* g = gameObject.Get();
    return g ? &g->transform() : nullptr;
}

}  // namespace mg
