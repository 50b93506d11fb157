/*
 * Turns a triangle soup into Detour tile data with Recast. The constructor does the shared work
 * once: it clamps the settings, flattens the vertices, marks triangles walkable by slope and lists
 * them under the tiles they can influence. BuildTile then runs the Recast pipeline for one tile
 * from those tables and writes to locals alone, so several threads can build different tiles at
 * the same time. TilesTouching applies the same border reach to a cut's box, which ties a moved
 * obstacle to the tiles that have to be rebuilt.
 */
#include "Platform/Navigation/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace mg {
namespace {

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Detour's walkable flag; every walkable polygon carries it and every query asks for it.
constexpr unsigned short kWalkableFlag = 1;
// Detour's own limit, DT_VERTS_PER_POLYGON, is also 6; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
// World units, turned into voxels in BuildTile: 12 / 0.1 gives 120.
constexpr float kMaxEdgeLength = 12.f;
// In voxels, not world units: at a 0.1 voxel an outline may stray 0.13 from the raw one.
constexpr float kMaxSimplificationError = 1.3f;
// An area in voxels, not a length: 400 voxels of 0.1 by 0.1 cover 4 square units.
constexpr int kMergeRegionCells = 20 * 20;

// Rounds up so the mesh never comes closer to a wall than the radius asks: 0.45 / 0.1 is 4.5 and
// becomes 5 voxels.
int WalkableRadiusCells(const NavMeshBuildSettings& s) {
    return static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
}
// Voxels built around a tile beyond its own edge. It must exceed the erosion radius, or a wall
// just across the edge would not push the mesh back and neighbouring tiles would disagree. A
// radius of 5 voxels gives 8, which is 0.8 units at a 0.1 voxel.
int BorderCells(const NavMeshBuildSettings& s) {
    return WalkableRadiusCells(s) + 3;
}

}  // namespace

// Each index must lie inside `vertices`. Empty input leaves zero tiles and no indices, so empty()
// holds and the other methods return nothing.
NavMeshBuilder::NavMeshBuilder(const NavMeshBuildSettings& settings, std::vector<Vector3> vertices,
                               std::vector<int> indices)
    : _settings(settings), _indices(std::move(indices)) {
    // These sizes are divisors below and in BuildTile, so they are kept above zero here whatever
    // the scene supplied.
    _settings.cellSize = std::max(_settings.cellSize, 0.01f);
    _settings.cellHeight = std::max(_settings.cellHeight, 0.01f);
    _settings.tileSize = std::clamp(_settings.tileSize, 16, 1024);
    if (vertices.empty() || _indices.empty()) {
        _indices.clear();
        return;
    }
    _vertices.reserve(vertices.size() * 3);
    Vector3 lo = vertices[0], hi = vertices[0];
    for (const Vector3& v : vertices) {
        _vertices.insert(_vertices.end(), {v.x, v.y, v.z});
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The box's lower corner is the origin of the tile grid, both here and in the Detour mesh.
    _bounds = Bounds::FromMinMax(lo, hi);

    // Either winding counts: scene meshes come from tools that disagree about it, and a solid
    // box's underside merges into the same voxel column as its top anyway.
    float cosSlope = std::cos(std::clamp(_settings.maxSlope, 0.f, 90.f) * Math::kDeg2Rad);
    int triangles = static_cast<int>(_indices.size() / 3);
    _areas.resize(triangles);
    _triangleBounds.resize(triangles);
    for (int t = 0; t < triangles; ++t) {
        const Vector3& a = vertices[_indices[3 * t]];
        const Vector3& b = vertices[_indices[3 * t + 1]];
        const Vector3& c = vertices[_indices[3 * t + 2]];
        // The cross product's length is twice the triangle's area, and y over length is the cosine
        // of its tilt: 1 for a floor, 0 for a wall, about 0.707 at 45 degrees. Near-zero lengths
        // are rejected before the division.
        Vector3 n = glm::cross(b - a, c - a);
        float len = Math::Magnitude(n);
        bool walkable = len > 1e-12f && std::abs(n.y / len) >= cosSlope - 1e-6f;
        // Steep triangles are kept with the null area, because BuildTile still has to voxelise
        // them as walls.
        _areas[t] = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
        _triangleBounds[t] = Bounds::FromMinMax(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
    }

    float tile = tileWorldSize();
    // At least one tile, even for geometry with no width. A width of 10 with 6.4 tiles gives
    // ceil(1.56), so 2.
    _tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tile)));
    _tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tile)));
    _tileTriangles.resize(static_cast<std::size_t>(_tilesX) * _tilesZ);
    float border = BorderCells(_settings) * _settings.cellSize;
    for (int t = 0; t < triangles; ++t) {
        const Bounds& b = _triangleBounds[t];
        // A triangle is listed wherever it enters a tile's border too. With 6.4 tiles and a 0.8
        // border, one spanning 5.8 to 6.2 from the origin runs from floor(0.78) to floor(1.09), so
        // tiles 0 and 1 both get it.
        int x0 = std::max(0, static_cast<int>(std::floor((b.min().x - border - lo.x) / tile)));
        int x1 = std::min(_tilesX - 1, static_cast<int>(std::floor((b.max().x + border - lo.x) / tile)));
        int z0 = std::max(0, static_cast<int>(std::floor((b.min().z - border - lo.z) / tile)));
        int z1 = std::min(_tilesZ - 1, static_cast<int>(std::floor((b.max().z + border - lo.z) / tile)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                _tileTriangles[static_cast<std::size_t>(z) * _tilesX + x].push_back(t);
    }
}

float NavMeshBuilder::tileWorldSize() const {
    return _settings.tileSize * _settings.cellSize;
}

// A cut just outside a tile still erodes its edge, hence the border reach. A box beyond the grid
// leaves an empty range and so no tiles.
std::vector<std::pair<int, int>> NavMeshBuilder::TilesTouching(const Bounds& box) const {
    std::vector<std::pair<int, int>> out;
    if (empty()) return out;
    float tile = tileWorldSize();
    float reach = BorderCells(_settings) * _settings.cellSize;
    Vector3 lo = origin();
    int x0 = std::max(0, static_cast<int>(std::floor((box.min().x - reach - lo.x) / tile)));
    int x1 = std::min(_tilesX - 1, static_cast<int>(std::floor((box.max().x + reach - lo.x) / tile)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.min().z - reach - lo.z) / tile)));
    int z1 = std::min(_tilesZ - 1, static_cast<int>(std::floor((box.max().z + reach - lo.z) / tile)));
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            out.emplace_back(x, z);
    return out;
}

// An empty result means either nothing walkable or a Recast or Detour step that failed; the caller
// can't tell which.
std::vector<unsigned char> NavMeshBuilder::BuildTile(int tx, int tz,
                                                     const std::vector<NavMeshCarve>& carves) const {
    std::vector<unsigned char> out;
    if (empty() || tx < 0 || tz < 0 || tx >= _tilesX || tz >= _tilesZ) return out;
    const std::vector<int>& tris = _tileTriangles[static_cast<std::size_t>(tz) * _tilesX + tx];
    if (tris.empty()) return out;

    const NavMeshBuildSettings& s = _settings;
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.f, 90.f);
    // Clearance rounds up and climb rounds down, so voxel rounding never lets the agent through a
    // lower gap or up a taller step. 2 / 0.05 gives 40 voxels and 0.4 / 0.05 gives 8.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = WalkableRadiusCells(s);
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Square world units become a voxel count: 0.64 at a 0.1 voxel is about 64.
    cfg.minRegionArea = std::max(0, static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs)));
    cfg.mergeRegionArea = kMergeRegionCells;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = s.tileSize;
    cfg.borderSize = BorderCells(s);
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    float tile = tileWorldSize();
    Vector3 lo = origin();
    // The grid starts a border's width before the tile, so the tile's own edge falls on a voxel
    // boundary. One extra voxel below and above keeps flat geometry from giving a box of no
    // height.
    cfg.bmin[0] = lo.x + tx * tile - cfg.borderSize * cfg.cs;
    cfg.bmin[1] = _bounds.min().y - cfg.ch;
    cfg.bmin[2] = lo.z + tz * tile - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = lo.x + (tx + 1) * tile + cfg.borderSize * cfg.cs;
    cfg.bmax[1] = _bounds.max().y + cfg.ch;
    cfg.bmax[2] = lo.z + (tz + 1) * tile + cfg.borderSize * cfg.cs;

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    std::vector<int> tileIndices;
    std::vector<unsigned char> tileAreas;
    tileIndices.reserve(tris.size() * 3);
    tileAreas.reserve(tris.size());
    for (int t : tris) {
        tileIndices.insert(tileIndices.end(), {_indices[3 * t], _indices[3 * t + 1], _indices[3 * t + 2]});
        tileAreas.push_back(_areas[t]);
    }
    if (!rcRasterizeTriangles(&ctx, _vertices.data(), static_cast<int>(_vertices.size() / 3),
                              tileIndices.data(), tileAreas.data(), static_cast<int>(tileAreas.size()),
                              *solid, cfg.walkableClimb))
        return out;
    // This filter makes low obstacles walkable again and would undo the ledge filter's work, so it
    // has to run first.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return out;
    solid.reset();

    // Cut before eroding, so the agent's radius keeps it clear of the cut as of any wall.
    for (const NavMeshCarve& c : carves) {
        if (c.footprint.size() < 3) continue;
        std::vector<float> verts;
        for (const Vector3& v : c.footprint)
            verts.insert(verts.end(), {v.x, v.y, v.z});
        // The cut reaches down by the agent's height, so floors without headroom under a raised
        // obstacle go too. A box from 1.5 to 3 with a height of 2 clears from -0.5 to 3, floor at
        // 0 included.
        rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(c.footprint.size()), c.minY - s.agentHeight,
                             c.maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    // rcBuildRegions grows its regions from this distance field, so it must exist first.
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return out;

    std::unique_ptr<rcContourSet, ContoursDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return out;
    if (cset->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return out;
    // Detour stores vertex indices in 16 bits and refuses this many.
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff) return out;

    // A polygon without a flag bit would fail the query filter's include test and be invisible to
    // searches.
    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->flags[i] = kWalkableFlag;
    }

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh rather than cfg, because Recast has already trimmed the border
    // from these bounds.
    std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return out;
    out.assign(data, data + size);
    // Detour allocated the block, so it goes back through dtFree once copied.
    dtFree(data);
    return out;
}

}  // namespace mg
