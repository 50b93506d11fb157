#pragma once

#include <utility>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshBuildSettings.h"
#include "Platform/Navigation/NavMeshCarve.h"
#include "Platform/Physics/Bounds.h"

namespace mg {

/// Turns walkable world triangles into navigation tiles, one square tile at a time, so that a
/// carving obstacle only costs the tiles under it.
class NavMeshBuilder {
public:
    NavMeshBuilder(const NavMeshBuildSettings& settings, std::vector<Vector3> vertices,
                   std::vector<int> indices);

    bool empty() const { return _indices.empty(); }
    const NavMeshBuildSettings& settings() const { return _settings; }
    /// World box of the input geometry.
    const Bounds& bounds() const { return _bounds; }
    int tilesX() const { return _tilesX; }
    int tilesZ() const { return _tilesZ; }
    /// Tile width, world units.
    float tileWorldSize() const;
    Vector3 origin() const { return _bounds.min(); }

    /// Detour tile data for one tile with the given cuts; empty when nothing there is walkable.
    std::vector<unsigned char> BuildTile(int tx, int tz, const std::vector<NavMeshCarve>& carves) const;
    /// Tiles whose mesh a cut inside `box` can change.
    std::vector<std::pair<int, int>> TilesTouching(const Bounds& box) const;

private:
    NavMeshBuildSettings _settings;
    std::vector<float> _vertices;  // x, y, z
    std::vector<int> _indices;
    std::vector<unsigned char> _areas;
    std::vector<Bounds> _triangleBounds;
    std::vector<std::vector<int>> _tileTriangles;
    Bounds _bounds;
    int _tilesX = 0;
    int _tilesZ = 0;
};

}  // namespace mg
