#pragma once

namespace mg {

/// How the navigation mesh is voxelised and which agent it is cut for.
struct NavMeshBuildSettings {
    /// Agent radius, world units: the mesh keeps this far from walls. [Limits: > 0]
    float agentRadius = 0.5f;
    /// Agent height, world units: lower clearances are not walkable. [Limits: > 0]
    float agentHeight = 2.f;
    /// Tallest step the agent walks up, world units. [Limits: >= 0]
    float agentClimb = 0.4f;
    /// Steepest walkable slope, degrees. [Limits: 0..90]
    float maxSlope = 45.f;
    /// Voxel width, world units; smaller is finer and slower. [Limits: > 0]
    float cellSize = 0.1f;
    /// Voxel height, world units. [Limits: > 0]
    float cellHeight = 0.05f;
    /// Tile width in voxels; carving rebuilds only the tiles it touches. [Limits: 16..1024]
    int tileSize = 64;
    /// Islands smaller than this (square world units) are dropped, unless they touch a tile edge.
    float minRegionArea = 0.64f;
};

}  // namespace mg
