/*
 * Owns the Detour mesh and answers path, sampling and movement queries on it. Scene changes just
 * mark the mesh dirty; EnsureBuilt, run by BeginFrame and by most public queries, rebuilds it from
 * the colliders, then lets obstacles mark single tiles for re-cutting. MoveAlongSurface and Replay
 * skip that step and use the mesh as it stands. The state lives in Impl, whose const query methods
 * are shared by the public calls, which also count and log, and by Replay, which doesn't. Agents
 * and obstacles are borrowed pointers and must be removed before they die.
 */
#include "Platform/Navigation/NavigationSystem.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Navigation/NavMeshBuilder.h"
#include "Platform/Navigation/NavMeshObstacle.h"
#include "Platform/Navigation/NavigationSettings.h"
#include "Platform/Physics/Collider.h"

namespace mg {
namespace {

// The first system constructed takes this slot and clears it when destroyed; a later one does not
// replace it.
NavigationSystem* g_currentNavigation = nullptr;
bool g_reportedMissingNavigation = false;
// Each engine (each run, each test) reports a missing system once.
const bool g_navigationResetRegistered = [] {
    Engine::RegisterStaticReset([] { g_reportedMissingNavigation = false; });
    return true;
}();

// When a search runs out of nodes, Detour returns the best path so far, which FindPath reports as
// partial.
constexpr int kMaxSearchNodes = 4096;
// A longer path keeps its first 512 polygons, so it doesn't end on the target's polygon and counts
// as partial.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 256;
// A move crossing more polygons than this overflows the list; Move checks for that before trusting
// the last entry.
constexpr int kMaxVisited = 16;
// How far from the target a fallback end polygon is looked for, when the target is off the mesh.
constexpr float kFarSearch = 25.f;
// A point this near the mesh (sideways) is on it: tile edges meet only to within rounding.
constexpr float kSnapReach = 1e-3f;
// Rounding allowance on a move's length.
constexpr float kMoveSlack = 1e-4f;

struct MeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

void Put(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 Get(const float* p) {
    return {p[0], p[1], p[2]};
}
// Leaves height out, because moves are asked for on XZ and the mesh decides the height.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(b.x - a.x, b.z - a.z);
}

// The cores this process may run on: tiles are built on all of them at once.
int UsableCores() {
#ifdef __linux__
    // The affinity mask counts the cores granted to this process, which can be fewer than the
    // machine has. If the call fails, the generic count below is used.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// More builders than this gain nothing on a phone and only cost threads.
constexpr int kMaxBuildThreads = 8;

// Compares corner with corner, so turning on the spot counts as movement once a corner travels
// beyond the threshold. Outlines with different corner counts differ outright.
bool SameCut(const NavMeshCarve& a, const NavMeshCarve& b, float threshold) {
    if (a.footprint.size() != b.footprint.size()) return false;
    if (std::abs(a.minY - b.minY) > threshold || std::abs(a.maxY - b.maxY) > threshold) return false;
    for (std::size_t i = 0; i < a.footprint.size(); ++i)
        if (Math::Distance(a.footprint[i], b.footprint[i]) > threshold) return false;
    return true;
}

}  // namespace

struct NavigationSystem::Impl {
    // An obstacle's place in the cutting cycle. `applied` means its cut is in the mesh or due at
    // the next tile rebuild; `waiting` means the cut was withdrawn until it stands still. With
    // neither set, a carving obstacle is cut as soon as UpdateObstacles examines its pose.
    struct Obstacle {
        NavMeshObstacle* obstacle = nullptr;
        bool applied = false;
        NavMeshCarve cut;       // what is cut into the mesh while applied
        NavMeshCarve lastSeen;  // pose seen while waiting to stand still
        NavMeshCarve last;      // the cut at the pose last looked at
        double stillSince = 0.0;
        bool waiting = false;
        // The pose its last cut was worked out at: an obstacle that has not moved since keeps it.
        struct Link {
            const Transform* transform;
            std::uint32_t version;
        };
        // The obstacle's transform and its parents up to the root, with the version each had. The
        // stored pointers are compared, not followed, so they need not outlive the pose.
        std::vector<Link> pose;
        Vector3 poseCenter{0.f}, poseSize{0.f};
        bool posed = false;

        bool Moved() const {
            const NavMeshObstacle& ob = *obstacle;
            if (!posed || ob.center() != poseCenter || ob.size() != poseSize) return true;
            std::size_t i = 0;
            for (const Transform* t = &ob.transform(); t; t = t->parent(), ++i)
                if (i >= pose.size() || pose[i].transform != t || pose[i].version != t->version())
                    return true;
            // A stored chain longer than the current one means a parent was taken away.
            return i != pose.size();
        }
        void KeepPose() {
            const NavMeshObstacle& ob = *obstacle;
            pose.clear();
            for (const Transform* t = &ob.transform(); t; t = t->parent())
                pose.push_back({t, t->version()});
            poseCenter = ob.center();
            poseSize = ob.size();
            posed = true;
        }
    };

    NavMeshBuildSettings settings;
    std::unique_ptr<NavMeshBuilder> builder;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    // Asks for a full rebuild, while `dirtyTiles` asks for single tiles. It starts true so that
    // the first use builds the mesh.
    bool dirty = true;
    // Rises with each full build and each re-cut. FindPath stamps it on the path, which ties the
    // path to the mesh it was found on.
    std::uint64_t version = 1;
    std::vector<Obstacle> obstacles;
    // A set, so a tile touched by several cuts is rebuilt once, and in a fixed order.
    std::set<std::pair<int, int>> dirtyTiles;
    std::vector<NavMeshAgent*> agents;
    bool steppingAgents = false;
    std::vector<NavigationQuery>* log = nullptr;
    std::uint64_t queries = 0;
    NavMeshPath replayPath;

    Impl() {
        // Accepts a polygon with at least one flag bit, which the builder gives to walkable ones.
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }

    // Half-sizes of the search box around a point: with the default agent 1 sideways and 2 up and
    // down.
    Vector3 AgentReach() const {
        return {settings.agentRadius * 2.f, settings.agentHeight, settings.agentRadius * 2.f};
    }

    std::vector<NavMeshCarve> AppliedCuts() const {
        std::vector<NavMeshCarve> cuts;
        for (const Obstacle& o : obstacles)
            if (o.applied) cuts.push_back(o.cut);
        return cuts;
    }

    // Callers pass the old cut's bounds as well as the new one's: the first closes the old hole,
    // the second opens the new one.
    void Dirty(const Bounds& b) {
        if (!builder) return;
        for (auto& t : builder->TilesTouching(b))
            dirtyTiles.insert(t);
    }

    // Builds the tiles, each on its own (the builder only reads its geometry), then puts them in
    // in the given order, so the mesh is the same whatever thread finished first.
    void ReplaceTiles(const std::vector<std::pair<int, int>>& tiles, const std::vector<NavMeshCarve>& cuts) {
        std::vector<std::vector<unsigned char>> built(tiles.size());
        // Never more threads than tiles: 8 cores and 3 tiles give 3, two helpers and the caller.
        // No tiles gives 0 and takes the plain loop.
        const int threads = std::min({UsableCores(), kMaxBuildThreads, static_cast<int>(tiles.size())});
        if (threads <= 1) {
            for (std::size_t i = 0; i < tiles.size(); ++i)
                built[i] = builder->BuildTile(tiles[i].first, tiles[i].second, cuts);
        } else {
            // The shared counter hands out each index once, and a worker writes just the slot of
            // its index, so the results need no lock.
            std::atomic<std::size_t> next{0};
            auto work = [&] {
                for (std::size_t i; (i = next.fetch_add(1)) < tiles.size();)
                    built[i] = builder->BuildTile(tiles[i].first, tiles[i].second, cuts);
            };
            std::vector<std::thread> helpers;
            for (int t = 1; t < threads; ++t)
                helpers.emplace_back(work);
            work();
            // The helpers must finish before tiles go in: their results are read below, and they
            // refer to locals of this function.
            for (auto& h : helpers)
                h.join();
        }
        for (std::size_t i = 0; i < tiles.size(); ++i)
            ReplaceTile(tiles[i].first, tiles[i].second, built[i]);
    }

    bool ReplaceTile(int tx, int tz, const std::vector<unsigned char>& data) {
        // The old tile goes first, even when the new data is empty, so a tile cut away entirely
        // disappears. Detour also refuses a second tile in an occupied place.
        if (dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
        if (data.empty()) return false;
        // The mesh will release this block with dtFree, so it has to come from dtAlloc rather than
        // be the vector's own memory.
        auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
        if (!copy) return false;
        std::memcpy(copy, data.data(), data.size());
        if (dtStatusFailed(
                mesh->addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes to the mesh only when addTile succeeds, so after a failure the copy
            // is still ours to free.
            dtFree(copy);
            return false;
        }
        return true;
    }

    // Moves each obstacle through its cutting cycle and marks the tiles affected. It rebuilds
    // nothing itself; EnsureBuilt does that afterwards, once for all changes together.
    void UpdateObstacles() {
        double now = Time::time();
        for (Obstacle& o : obstacles) {
            NavMeshObstacle& ob = *o.obstacle;
            if (!ob.carving()) {
                if (o.applied) Dirty(o.cut.bounds);
                o.applied = false;
                o.waiting = false;
                continue;
            }
            if (!o.Moved()) {
                // Unmoved since its last look: the cut is as it was, only stillness can ripen.
                if (!o.waiting || now - o.stillSince < ob.carvingTimeToStationary()) continue;
                o.applied = true;
                o.waiting = false;
                o.cut = o.last;
                Dirty(o.cut.bounds);
                continue;
            }
            o.KeepPose();
            NavMeshCarve cut = ob.CurrentCarve();
            o.last = cut;
            // The small floor keeps rounding noise from counting as movement when the threshold is
            // 0.
            float threshold = std::max(ob.carvingMoveThreshold(), 1e-4f);
            if (o.applied) {
                // Measured against the cut in the mesh, not the last pose, so slow drift adds up:
                // at 0.04 a frame and a threshold of 0.1, the third frame reaches 0.12 and
                // triggers.
                if (SameCut(cut, o.cut, threshold)) continue;
                Dirty(o.cut.bounds);
                if (ob.carveOnlyStationary()) {
                    // Moving: no cut until it settles, so a swinging door costs one rebuild.
                    o.applied = false;
                    o.waiting = true;
                    o.lastSeen = cut;
                    o.stillSince = now;
                } else {
                    o.cut = cut;
                    Dirty(cut.bounds);
                }
                continue;
            }
            if (o.waiting) {
                // Movement beyond the threshold restarts the clock; smaller shifts let it run on.
                if (!SameCut(cut, o.lastSeen, threshold)) {
                    o.lastSeen = cut;
                    o.stillSince = now;
                    continue;
                }
                if (now - o.stillSince < ob.carvingTimeToStationary()) continue;
            }
            // Reached by a new obstacle straight away and by a waiting one after its time is up.
            o.applied = true;
            o.waiting = false;
            o.cut = cut;
            Dirty(cut.bounds);
        }
    }

    // Throws away the old mesh and builds every tile anew. With no engine, no geometry or a failed
    // setup, it leaves no mesh at all.
    void BuildAll() {
        // Cleared before the work, so a build that yields no mesh is not tried again on each
        // query, but after the next MarkDirty.
        dirty = false;
        dirtyTiles.clear();
        mesh.reset();
        query.reset();
        builder.reset();
        // Raised even if no mesh results, because the old mesh is gone either way.
        ++version;
        Engine* engine = Engine::Current();
        if (!engine) return;
        if (auto* s = engine->FindFirst<NavigationSettings>())
            settings = s->settings();
        else
            settings = NavMeshBuildSettings{};

        std::vector<Vector3> vertices;
        std::vector<int> indices;
        for (Collider* c : engine->FindAll<Collider>())
            if (c->navigationStatic() && !c->isTrigger() && c->enabled())
                c->AppendTriangles(vertices, indices);
        if (indices.empty()) return;
        builder = std::make_unique<NavMeshBuilder>(settings, std::move(vertices), std::move(indices));

        dtNavMeshParams params;
        std::memset(&params, 0, sizeof(params));
        Put(builder->origin(), params.orig);
        // Must match the builder's grid, or Detour would look for tiles in the wrong places.
        params.tileWidth = builder->tileWorldSize();
        params.tileHeight = builder->tileWorldSize();
        int tiles = builder->tilesX() * builder->tilesZ();
        // Detour's 32-bit references need at least 10 bits for the salt that exposes stale ones,
        // leaving 22 for tile and polygon. 100 tiles round up to 128, so 7 bits, which leaves 15
        // bits or 32768 polygons per tile.
        int tileBits = static_cast<int>(dtIlog2(dtNextPow2(static_cast<unsigned int>(tiles))));
        int polyBits = std::min(20, 22 - tileBits);
        // Reached above 65536 tiles: 17 tile bits leave 5, or 32 polygons per tile.
        if (polyBits < 6) {
            Log::Error("The navigation mesh has too many tiles (" + std::to_string(tiles) +
                       "); raise tileSize");
            builder.reset();
            return;
        }
        params.maxTiles = tiles;
        params.maxPolys = 1 << polyBits;
        mesh.reset(dtAllocNavMesh());
        query.reset(dtAllocNavMeshQuery());
        if (!mesh || !query || dtStatusFailed(mesh->init(&params)) ||
            dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
            Log::Error("The navigation mesh could not be set up");
            mesh.reset();
            query.reset();
            builder.reset();
            return;
        }
        // A full build cuts carving obstacles where they stand, without waiting for stillness.
        // Clearing `posed` makes the next UpdateObstacles examine them again.
        for (Obstacle& o : obstacles) {
            o.applied = o.obstacle->carving();
            o.waiting = false;
            o.posed = false;
            if (o.applied) o.cut = o.obstacle->CurrentCarve();
        }
        std::vector<std::pair<int, int>> all;
        for (int z = 0; z < builder->tilesZ(); ++z)
            for (int x = 0; x < builder->tilesX(); ++x)
                all.emplace_back(x, z);
        ReplaceTiles(all, AppliedCuts());
    }

    // Order matters: a full build comes first, because obstacles need its builder to find their
    // tiles. Returns false when there is no mesh to query.
    bool EnsureBuilt() {
        if (dirty) BuildAll();
        if (!mesh) return false;
        UpdateObstacles();
        if (!dirtyTiles.empty()) {
            ReplaceTiles({dirtyTiles.begin(), dirtyTiles.end()}, AppliedCuts());
            dirtyTiles.clear();
            ++version;
        }
        return true;
    }

    /// The polygon under `point`, if the mesh comes within a hair of it sideways (and within the
    /// agent's height vertically); `onMesh` is the nearest mesh point.
    bool Snap(const Vector3& point, dtPolyRef& ref, Vector3& onMesh) const {
        float center[3], ext[3] = {kSnapReach, settings.agentHeight, kSnapReach}, nearest[3];
        Put(point, center);
        dtPolyRef found = 0;
        if (dtStatusFailed(query->findNearestPoly(center, ext, &filter, &found, nearest)) || !found)
            return false;
        // The search box is tested against polygon bounds, so the nearest point can lie outside
        // it; the distance has to be checked again.
        if (HorizontalDistance(point, Get(nearest)) > kSnapReach) return false;
        ref = found;
        onMesh = Get(nearest);
        return true;
    }

    // References carry their tile's salt, so one from a removed or replaced tile fails here rather
    // than naming a new polygon.
    bool IsValid(std::uint64_t polygon) const {
        return mesh && polygon != 0 && mesh->isValidPolyRef(static_cast<dtPolyRef>(polygon));
    }

    void Note(NavigationQuery::Kind kind, const Vector3& from, const Vector3& to, float maxDistance,
              std::uint64_t polygon) {
        ++queries;
        if (log) log->push_back({kind, from, to, maxDistance, polygon});
    }

    // The queries proper, on a mesh already built (NavigationSystem's public ones bring the mesh
    // up to date, count and log, then call these).
    bool Sample(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    bool Locate(const Vector3& point, std::uint64_t& polygon, Vector3& onMesh) const;
    bool Move(std::uint64_t& polygon, const Vector3& from, const Vector3& to, Vector3& result) const;

    int PolygonCount() const {
        if (!mesh) return 0;
        int n = 0;
        // Detour's getTile by index is public just in its const form, hence the const pointer.
        // Slots without a header hold no tile.
        const dtNavMesh* m = mesh.get();
        for (int i = 0; i < m->getMaxTiles(); ++i) {
            const dtMeshTile* t = m->getTile(i);
            if (t && t->header) n += t->header->polyCount;
        }
        return n;
    }
};

NavigationSystem::NavigationSystem(SceneManager& scenes) : _impl(std::make_unique<Impl>()) {
    if (!g_currentNavigation) g_currentNavigation = this;
    _loaded = scenes.sceneLoaded.Subscribe([this](Scene&, LoadSceneMode) { MarkDirty(); });
    _unloaded = scenes.sceneUnloaded.Subscribe([this](Scene&) { MarkDirty(); });
}

NavigationSystem::~NavigationSystem() {
    if (g_currentNavigation == this) g_currentNavigation = nullptr;
}

NavigationSystem* NavigationSystem::Current() {
    return g_currentNavigation;
}

void NavigationSystem::ReportMissing() {
    if (g_reportedMissingNavigation) return;
    g_reportedMissingNavigation = true;
    Log::Error("Navigation is used, and no navigation system is installed");
}

// Agents bring a mesh into being; obstacles alone just keep an existing one up to date.
void NavigationSystem::BeginFrame() {
    // Only scenes that use navigation pay for the mesh.
    if (!_impl->agents.empty() || (_impl->mesh && !_impl->obstacles.empty())) _impl->EnsureBuilt();
}

void NavigationSystem::Animate(float dt) {
    if (_impl->agents.empty()) return;
    _impl->steppingAgents = true;
    // Indexed, with the size read each round, because a step may add agents and move the list's
    // storage. Agents removed meanwhile leave null entries, erased after the loop.
    for (std::size_t i = 0; i < _impl->agents.size(); ++i)
        if (NavMeshAgent* a = _impl->agents[i]) a->Step(dt);
    _impl->steppingAgents = false;
    std::erase(_impl->agents, nullptr);
}

void NavigationSystem::OnSceneUnloading(Scene&) {
    MarkDirty();
}

// Sets a flag and no more, so several scene changes in a row cost one rebuild, at the next
// EnsureBuilt.
void NavigationSystem::MarkDirty() {
    _impl->dirty = true;
}

bool NavigationSystem::EnsureBuilt() {
    return _impl->EnsureBuilt();
}

// Tells what exists now without building, so it can be true for a mesh already marked dirty.
bool NavigationSystem::hasMesh() const {
    return _impl->mesh != nullptr;
}

std::uint64_t NavigationSystem::version() const {
    return _impl->version;
}

// Tiles with nothing walkable were not added, so this can be below the grid's size.
int NavigationSystem::tileCount() const {
    if (!_impl->mesh) return 0;
    int n = 0;
    for (int i = 0; i < _impl->mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = static_cast<const dtNavMesh*>(_impl->mesh.get())->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

int NavigationSystem::polygonCount() const {
    return _impl->PolygonCount();
}

const NavMeshBuildSettings& NavigationSystem::settings() const {
    return _impl->settings;
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    if (!EnsureBuilt()) return false;
    _impl->Note(NavigationQuery::Kind::CalculatePath, from, to, 0.f, 0);
    return FindPath(from, to, path);
}

// Finds the polygons from start to target, then pulls a straight line through them for the
// corners. It needs a built mesh, which CalculatePath and Replay check first. On failure the path
// stays empty and invalid.
bool NavigationSystem::FindPath(const Vector3& from, const Vector3& to, NavMeshPath& path) {
    path.ClearCorners();
    Impl& m = *_impl;
    path._meshVersion = m.version;
    float ext[3], farExt[3] = {kFarSearch, kFarSearch, kFarSearch};
    Put(m.AgentReach(), ext);
    float start[3], target[3], startPt[3], endPt[3];
    Put(from, start);
    Put(to, target);
    dtPolyRef startRef = 0, endRef = 0;
    m.query->findNearestPoly(start, ext, &m.filter, &startRef, startPt);
    if (!startRef) return false;
    m.query->findNearestPoly(target, ext, &m.filter, &endRef, endPt);
    bool targetOnMesh = endRef != 0;
    // Second try with a far larger box for a target off the mesh. `targetOnMesh` was settled
    // before it, so such a path ends up partial even when its end polygon is reached.
    if (!endRef) m.query->findNearestPoly(target, farExt, &m.filter, &endRef, endPt);
    if (!endRef) {
        // Nothing anywhere near the target: the best we can offer is to stay put.
        path._corners.push_back(Get(startPt));
        path._polygons.push_back(startRef);
        path._status = NavMeshPathStatus::PathPartial;
        return true;
    }
    dtPolyRef polys[kMaxPathPolygons];
    int count = 0;
    dtStatus st =
        m.query->findPath(startRef, endRef, startPt, endPt, &m.filter, polys, &count, kMaxPathPolygons);
    if (dtStatusFailed(st) || count == 0) return false;
    bool reached = polys[count - 1] == endRef && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    float goal[3];
    dtVcopy(goal, endPt);
    // The path stops on another polygon, so the goal becomes that polygon's point nearest the
    // wanted end.
    if (polys[count - 1] != endRef) m.query->closestPointOnPoly(polys[count - 1], endPt, goal, nullptr);
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int cornerCount = 0;
    if (dtStatusFailed(m.query->findStraightPath(startPt, goal, polys, count, corners, flags, refs,
                                                 &cornerCount, kMaxCorners, 0)) ||
        cornerCount == 0)
        return false;
    for (int i = 0; i < cornerCount; ++i)
        path._corners.push_back(Get(corners + 3 * i));
    path._polygons.assign(polys, polys + count);
    path._status = reached && targetOnMesh ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

bool NavigationSystem::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) {
    hit = NavMeshHit{};
    // Written so that NaN is refused as well. A refused call is neither counted nor logged.
    if (!(maxDistance > 0.f) || !EnsureBuilt()) return false;
    _impl->Note(NavigationQuery::Kind::SamplePosition, point, point, maxDistance, 0);
    return _impl->Sample(point, maxDistance, hit);
}

bool NavigationSystem::Impl::Sample(const Vector3& point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    const Impl& m = *this;
    float center[3], ext[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
    Put(point, center);
    dtPolyRef ref = 0;
    m.query->findNearestPoly(center, ext, &m.filter, &ref, nearest);
    if (!ref) return false;
    Vector3 p = Get(nearest);
    float d = Math::Distance(p, point);
    // The search covers a box but the promise is a distance: with maxDistance 1, a point at the
    // box's corner is about 1.73 away and is turned down.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(_impl->agents.begin(), _impl->agents.end(), &agent) == _impl->agents.end())
        _impl->agents.push_back(&agent);
}

// While Animate is looping, the entry is set to null instead of erased, so the other agents keep
// their indices and none is skipped.
void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    auto& list = _impl->agents;
    auto it = std::find(list.begin(), list.end(), &agent);
    if (it == list.end()) return;
    if (_impl->steppingAgents)
        *it = nullptr;
    else
        list.erase(it);
}

// Adding twice has no effect. The cut itself waits for the next UpdateObstacles or full build.
void NavigationSystem::AddObstacle(NavMeshObstacle& obstacle) {
    for (auto& o : _impl->obstacles)
        if (o.obstacle == &obstacle) return;
    Impl::Obstacle o;
    o.obstacle = &obstacle;
    _impl->obstacles.push_back(std::move(o));
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle& obstacle) {
    auto& list = _impl->obstacles;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& o) { return o.obstacle == &obstacle; });
    if (it == list.end()) return;
    // Uses the stored cut, not the obstacle's present pose, because the hole is where it was last
    // cut.
    if (it->applied) _impl->Dirty(it->cut.bounds);
    list.erase(it);
}

bool NavigationSystem::Locate(const Vector3& point, std::uint64_t& polygon, Vector3& onMesh) {
    if (!EnsureBuilt()) return false;
    _impl->Note(NavigationQuery::Kind::Locate, point, point, 0.f, 0);
    return _impl->Locate(point, polygon, onMesh);
}

// Searches within AgentReach of the point. On failure both outputs keep what the caller had in
// them.
bool NavigationSystem::Impl::Locate(const Vector3& point, std::uint64_t& polygon, Vector3& onMesh) const {
    float center[3], ext[3], nearest[3];
    Put(point, center);
    Put(AgentReach(), ext);
    dtPolyRef ref = 0;
    query->findNearestPoly(center, ext, &filter, &ref, nearest);
    if (!ref) return false;
    polygon = ref;
    onMesh = Get(nearest);
    return true;
}

// Works on the mesh as it stands, without EnsureBuilt. A polygon that a rebuild has removed gives
// false with `result` at `from`, and the caller needs a new one, for instance from Locate.
bool NavigationSystem::MoveAlongSurface(std::uint64_t& polygon, const Vector3& from, const Vector3& to,
                                        Vector3& result) {
    result = from;
    if (!IsValid(polygon)) return false;
    _impl->Note(NavigationQuery::Kind::MoveAlongSurface, from, to, 0.f, polygon);
    return _impl->Move(polygon, from, to, result);
}

// Walks from `polygon` towards `to`, sliding along walls, then fixes the height. On false,
// `polygon` is unchanged and `result` is `from`.
bool NavigationSystem::Impl::Move(std::uint64_t& polygon, const Vector3& from, const Vector3& to,
                                  Vector3& result) const {
    result = from;
    const Impl& m = *this;
    float a[3], b[3], out[3];
    Put(from, a);
    Put(to, b);
    dtPolyRef visited[kMaxVisited];
    int n = 0;
    dtStatus st = m.query->moveAlongSurface(static_cast<dtPolyRef>(polygon), a, b, &m.filter, out, visited,
                                            &n, kMaxVisited);
    if (dtStatusFailed(st)) return false;
    dtPolyRef ref = n > 0 ? visited[n - 1] : 0;
    Vector3 end = Get(out);
    Vector3 snapped;
    if (n == 0 || HorizontalDistance(end, to) > kSnapReach) {
        // Stopped short: mostly at a wall. But a target in the hairline gap where neighbouring
        // tiles' rounded vertices fail to meet lies inside none of the polygons, and Detour then
        // answers the nearest wall point of those it walked, however far. A target that close to
        // the mesh is on it.
        if (m.Snap(to, ref, snapped)) {
            polygon = ref;
            // Keeps the exact target sideways and takes the height from the mesh, so the hairline
            // gap doesn't shift the move.
            result = {to.x, snapped.y, to.z};
            return true;
        }
        // Sliding along a wall never moves farther than asked.
        if (n == 0 || HorizontalDistance(from, end) > HorizontalDistance(from, to) + kMoveSlack) return false;
    }
    // The last polygon walked holds the result only when the walk was not cut short, and a result
    // on a tile edge can fall just outside it by rounding.
    float height = 0.f;
    // moveAlongSurface doesn't project its result onto the surface, so the height is looked up
    // here. If Snap finds nothing either, Detour's own height stays.
    if (!dtStatusDetail(st, DT_BUFFER_TOO_SMALL) &&
        dtStatusSucceed(m.query->getPolyHeight(ref, out, &height)))
        end.y = height;
    else if (m.Snap(end, ref, snapped))
        end.y = snapped.y;
    polygon = ref;
    result = end;
    return true;
}

bool NavigationSystem::IsValid(std::uint64_t polygon) const {
    return _impl->IsValid(polygon);
}

// The list is borrowed, so it must outlive its use here; null stops the logging while counting
// goes on.
void NavigationSystem::SetQueryLog(std::vector<NavigationQuery>* log) {
    _impl->log = log;
}

std::uint64_t NavigationSystem::queryCount() const {
    return _impl->queries;
}

// Repeats a logged query on the present mesh without updating it, and without counting or logging,
// so a replay doesn't add to the log it reads. The answer is dropped and just success is returned.
bool NavigationSystem::Replay(const NavigationQuery& q) {
    if (!_impl->mesh) return false;
    switch (q.kind) {
        case NavigationQuery::Kind::CalculatePath:
            return FindPath(q.from, q.to, _impl->replayPath);
        case NavigationQuery::Kind::SamplePosition: {
            NavMeshHit hit;
            return _impl->Sample(q.from, q.maxDistance, hit);
        }
        case NavigationQuery::Kind::Locate: {
            std::uint64_t polygon = 0;
            Vector3 onMesh;
            return _impl->Locate(q.from, polygon, onMesh);
        }
        case NavigationQuery::Kind::MoveAlongSurface: {
            // A polygon from before a re-cut is no longer there to start on.
            if (!_impl->IsValid(q.polygon)) return false;
            // A copy, because Move writes the polygon it ends on and the logged query must stay as
            // it was.
            std::uint64_t polygon = q.polygon;
            Vector3 result;
            return _impl->Move(polygon, q.from, q.to, result);
        }
    }
    return false;
}

}  // namespace mg
