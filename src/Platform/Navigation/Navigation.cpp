/*
 * Forwards game code's mesh queries to the current navigation system. Without one, both calls
 * report that, reset the caller's output so no old result survives, and return false; otherwise
 * the system's own answer is passed back.
 */
#include "Platform/Navigation/Navigation.h"

#include "Platform/Navigation/NavigationSystem.h"

namespace mg {

bool Navigation::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    NavigationSystem* system = NavigationSystem::Current();
    if (!system) {
        NavigationSystem::ReportMissing();
        path.ClearCorners();
        return false;
    }
    return system->CalculatePath(from, to, path);
}

bool Navigation::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    NavigationSystem* system = NavigationSystem::Current();
    if (!system) {
        NavigationSystem::ReportMissing();
        hit = NavMeshHit{};
        return false;
    }
    return system->SamplePosition(point, maxDistance, hit);
}

}  // namespace mg
