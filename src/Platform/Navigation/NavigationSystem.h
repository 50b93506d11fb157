#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshBuildSettings.h"
#include "Platform/Navigation/NavMeshHit.h"
#include "Platform/Navigation/NavMeshPath.h"
#include "Platform/Navigation/NavigationQuery.h"

namespace mg {

class NavMeshAgent;
class NavMeshObstacle;
class SceneManager;
class Scene;

/// Owns the navigation mesh: builds it from the loaded scenes' navigation-static colliders the
/// first time it is needed after a scene loads or unloads, keeps carving obstacles cut into it
/// (by rebuilding the tiles under them), answers path and nearest-point queries and moves the
/// agents after Update. Game code reaches it through Navigation and NavMeshAgent.
class NavigationSystem : public EngineSystem {
public:
    explicit NavigationSystem(SceneManager& scenes);
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    static NavigationSystem* Current();
    /// Logs once per engine that navigation is used without the system.
    static void ReportMissing();

    void BeginFrame() override;
    void Animate(float dt) override;
    void OnSceneUnloading(Scene&) override;

    /// Forgets the mesh; the next query builds it again from the scenes.
    void MarkDirty();
    /// Builds the mesh or re-cuts tiles if needed. False when there is nothing walkable.
    bool EnsureBuilt();
    bool hasMesh() const;
    /// Bumps whenever tiles change; polygon handles from before may be stale.
    std::uint64_t version() const;
    int tileCount() const;
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const;

    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit);

    // For agents and obstacles.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void AddObstacle(NavMeshObstacle& obstacle);
    void RemoveObstacle(NavMeshObstacle& obstacle);
    /// Nearest mesh point within the agent's reach of `point` (the agent's radius and height).
    bool Locate(const Vector3& point, std::uint64_t& polygon, Vector3& onMesh);
    /// Moves from `from` (on `polygon`) toward `to` along the surface, stopping at its edges and
    /// never farther than `to`; `polygon` becomes the one under `result`. False: no move.
    bool MoveAlongSurface(std::uint64_t& polygon, const Vector3& from, const Vector3& to, Vector3& result);
    bool IsValid(std::uint64_t polygon) const;

    /// Every mesh query from now on is appended to `log` (null stops it); the log must outlive that.
    void SetQueryLog(std::vector<NavigationQuery>* log);
    /// Mesh queries asked since the system was made.
    std::uint64_t queryCount() const;
    /// Asks a logged query again on the mesh as it is now, neither counting nor logging it, and
    /// without first bringing the mesh up to date. True when it found a path, a point or a move.
    bool Replay(const NavigationQuery& query);

private:
    /// CalculatePath's search, on a mesh already up to date.
    bool FindPath(const Vector3& from, const Vector3& to, NavMeshPath& path);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Subscription _loaded;
    Subscription _unloaded;
};

}  // namespace mg
