/*
 * Builds box, plane, cylinder, capsule and sphere meshes from their dimensions. A shape function
 * adds vertices to a local MeshBuilder, joins them by index into triangles and ends with Build,
 * which moves the arrays into a shared, immutable mesh. The round shapes describe an outline as
 * (radius, y) rows that Lathe sweeps around the Y axis, and Cap closes the cylinder's ends.
 * Vertices must be added before the triangles that use them, because winding is decided from the
 * stored positions and normals.
 */
#include "Platform/Rendering/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mg {

namespace {

constexpr float kPi = 3.14159265358979f;

// The three vertex arrays grow together, so one index addresses a position, its normal and its uv.
struct MeshBuilder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    // Winds each triangle so its face points the way its normals do; the shapes are convex, so the
    // builders need not care about vertex order.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        // For a 2 x 2 plane the first triangle has edges (2,0,0) and (2,0,2), whose cross product
        // is (0,-4,0). Against +Y normals that is negative, so b and c swap.
        if (glm::dot(face, normals[a] + normals[b] + normals[c]) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so the builder is spent afterwards.
    std::shared_ptr<const Mesh> Build() {
        return std::make_shared<const Mesh>(std::move(positions), std::move(normals), std::move(uvs),
                                            std::move(indices));
    }
};

// A ring of vertices at height y with radius r, normals given by the caller's profile.
void Lathe(MeshBuilder& b, const std::vector<Vector3>& profile, const std::vector<Vector2>& profileNormals,
           int segments, float vStart, float vEnd) {
    // profile: (radius, y) pairs in .x/.y; normals as (radial, y).
    int rows = static_cast<int>(profile.size());
    // Indices start after whatever the builder already holds, so several parts can share one mesh.
    std::uint32_t base = static_cast<std::uint32_t>(b.positions.size());
    for (int r = 0; r < rows; ++r) {
        float v = rows > 1 ? vStart + (vEnd - vStart) * r / (rows - 1) : vStart;
        // One vertex more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.f * kPi * s / segments;
            float cx = std::cos(a), sz = std::sin(a);
            Vector3 p{profile[r].x * cx, profile[r].y, profile[r].x * sz};
            Vector3 n =
                Math::Normalized({profileNormals[r].x * cx, profileNormals[r].y, profileNormals[r].x * sz});
            b.Vertex(p, n, {static_cast<float>(s) / segments, v});
        }
    }
    std::uint32_t stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 = base + r * stride + s, i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
            // Rows that collapse to a pole make one of the two triangles degenerate; skip it.
            if (profile[r].x > 1e-6f) b.Triangle(i0, i1, i2);
            // At a top pole i2 and i3 coincide, so this triangle would have no area; at a bottom
            // pole i0 and i1 do, which drops the other one.
            if (profile[r + 1].x > 1e-6f) b.Triangle(i0, i2, i3);
        }
}

// A triangle fan around a centre vertex. It has its own rim vertices with a flat normal, so the
// edge against the cylinder's side stays sharp.
void Cap(MeshBuilder& b, float radius, float y, float ny, int segments) {
    std::uint32_t centre = b.Vertex({0.f, y, 0.f}, {0.f, ny, 0.f}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2.f * kPi * s / segments;
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0.f, ny, 0.f},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, first + s, first + s + 1);
}

}  // namespace

std::shared_ptr<const Mesh> PrimitiveMesh::Box(const Vector3& size) {
    MeshBuilder b;
    Vector3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vector3 &n = f[0], &u = f[1], &v = f[2];
        std::uint32_t i[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            // With size (2,4,6), h is (1,2,3); the first corner of the +X face is (1,-1,-1) * h =
            // (1,-2,-3).
            Vector3 p = (n + u * corners[k][0] + v * corners[k][1]) * h;
            i[k] = b.Vertex(p, n, {corners[k][0] * 0.5f + 0.5f, corners[k][1] * 0.5f + 0.5f});
        }
        b.Quad(i[0], i[1], i[2], i[3]);
    }
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::Plane(const Vector2& size) {
    MeshBuilder b;
    Vector2 h = size * 0.5f;
    Vector3 n{0.f, 1.f, 0.f};
    std::uint32_t a = b.Vertex({-h.x, 0.f, -h.y}, n, {0.f, 0.f});
    std::uint32_t c = b.Vertex({h.x, 0.f, -h.y}, n, {1.f, 0.f});
    std::uint32_t d = b.Vertex({h.x, 0.f, h.y}, n, {1.f, 1.f});
    std::uint32_t e = b.Vertex({-h.x, 0.f, h.y}, n, {0.f, 1.f});
    b.Quad(a, c, d, e);
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    float h = height * 0.5f;
    Lathe(b, {{radius, -h, 0.f}, {radius, h, 0.f}}, {{1.f, 0.f}, {1.f, 0.f}}, segments, 0.f, 1.f);
    Cap(b, radius, h, 1.f, segments);
    Cap(b, radius, -h, -1.f, segments);
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 4);
    // Half the length of the straight part. Height 2 with radius 0.5 gives 0.5; a height below
    // twice the radius gives 0, leaving a sphere.
    float half = std::max(height * 0.5f - radius, 0.f);
    int rings = std::max(segments / 4, 2);
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    // From the bottom pole up through the straight part to the top pole.
    for (int i = 0; i <= rings; ++i) {
        float a = -kPi * 0.5f + (kPi * 0.5f) * i / rings;
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a), 0.f});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    // The equator is written a second time, now at +half, so the band between the two equator rows
    // is the straight wall. With 16 segments there are 4 rings per cap and 10 rows in all.
    for (int i = 0; i <= rings; ++i) {
        float a = (kPi * 0.5f) * i / rings;
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a), 0.f});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    MeshBuilder b;
    Lathe(b, profile, normals, segments, 0.f, 1.f);
    return b.Build();
}

std::shared_ptr<const Mesh> PrimitiveMesh::Sphere(float radius, int segments) {
    segments = std::max(segments, 4);
    int rings = std::max(segments / 2, 2);
    std::vector<Vector3> profile;
    std::vector<Vector2> normals;
    for (int i = 0; i <= rings; ++i) {
        // Runs from -90 to +90 degrees, so the first and last rows are the poles.
        float a = -kPi * 0.5f + kPi * i / rings;
        profile.push_back({radius * std::cos(a), radius * std::sin(a), 0.f});
        normals.push_back({std::cos(a), std::sin(a)});
    }
    MeshBuilder b;
    Lathe(b, profile, normals, segments, 0.f, 1.f);
    return b.Build();
}

}  // namespace mg
