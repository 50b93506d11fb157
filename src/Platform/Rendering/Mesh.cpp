/*
 * Turns vertex lists or a JSON document into a triangle mesh with matching normals, uvs and a
 * bounding box. FromJson checks the document and unpacks its flat number lists, then hands them to
 * the constructor, which fills in whatever was left out. Only FromJson checks the indices against
 * the vertex count; the constructor relies on its caller for that.
 */
#include "Platform/Rendering/Mesh.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace mg {

Mesh::Mesh(std::vector<Vector3> positions, std::vector<Vector3> normals, std::vector<Vector2> uvs,
           std::vector<std::uint32_t> indices)
    : _positions(std::move(positions)),
      _normals(std::move(normals)),
      _uvs(std::move(uvs)),
      _indices(std::move(indices)) {
    // A list of the wrong length is replaced whole, so each position ends up with exactly one uv
    // and one normal.
    if (_uvs.size() != _positions.size()) _uvs.assign(_positions.size(), Vector2(0.f));
    if (_normals.size() != _positions.size()) ComputeNormals();
    if (!_positions.empty()) {
        // Starting from the first vertex rather than zero keeps the origin out of the box when the
        // shape lies away from it. An empty mesh keeps the default bounds.
        Vector3 lo = _positions[0], hi = _positions[0];
        for (const auto& p : _positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        _bounds = Bounds::FromMinMax(lo, hi);
    }
}

// Sums the face normals at each vertex, then normalises the sums. Triangles that share an index
// are smoothed together, while vertices repeated at the same position keep separate normals and so
// a hard edge. Every index must be below the number of positions.
void Mesh::ComputeNormals() {
    _normals.assign(_positions.size(), Vector3(0.f));
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3) {
        const Vector3& a = _positions[_indices[i]];
        const Vector3& b = _positions[_indices[i + 1]];
        const Vector3& c = _positions[_indices[i + 2]];
        // Unnormalised cross: bigger triangles weigh more.
        Vector3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            _normals[_indices[i + k]] += n;
    }
    for (auto& n : _normals) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by ones without area, have a sum near zero; they
        // get straight up instead of a division by zero.
        n = len > 1e-12f ? n / len : Vector3(0.f, 1.f, 0.f);
    }
}

namespace {

// Appends the list under `key` to `out`. A missing optional list counts as success and leaves
// `out` untouched, which FromJson takes as "not given".
bool ReadNumbers(const Json& doc, const char* key, int stride, bool required, std::vector<float>& out,
                 std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->is_array() || it->size() % stride != 0) {
        error =
            std::string("\"") + key + "\" must be a list of numbers in groups of " + std::to_string(stride);
        return false;
    }
    out.reserve(it->size());
    for (const auto& x : *it) {
        if (!x.is_number() || !std::isfinite(x.get<double>())) {
            error = std::string("\"") + key + "\" holds something that is not a finite number";
            return false;
        }
        out.push_back(x.get<float>());
    }
    return true;
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::FromJson(const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "expected an object";
        return nullptr;
    }
    // Unknown names are refused so that a misspelt "normal" gives an error instead of quietly
    // computed normals.
    for (auto& [key, value] : doc.items()) {
        if (key != "positions" && key != "normals" && key != "uvs" && key != "indices") {
            error = "unknown field '" + key + "'";
            return nullptr;
        }
    }
    std::vector<float> p, n, t;
    if (!ReadNumbers(doc, "positions", 3, true, p, error)) return nullptr;
    if (!ReadNumbers(doc, "normals", 3, false, n, error)) return nullptr;
    if (!ReadNumbers(doc, "uvs", 2, false, t, error)) return nullptr;
    std::size_t count = p.size() / 3;
    if (!n.empty() && n.size() / 3 != count) {
        error = "\"normals\" must have one entry per position";
        return nullptr;
    }
    if (!t.empty() && t.size() / 2 != count) {
        error = "\"uvs\" must have one entry per position";
        return nullptr;
    }
    auto it = doc.find("indices");
    if (it == doc.end() || !it->is_array() || it->size() % 3 != 0) {
        error = "\"indices\" must be a list of vertex numbers in threes";
        return nullptr;
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(it->size());
    for (const auto& x : *it) {
        // The parser stores 3 as unsigned, but a document built in code may hold it as a signed
        // integer, so both are accepted. A 3.0 is refused.
        if (!x.is_number_unsigned() && !(x.is_number_integer() && x.get<long long>() >= 0)) {
            error = "\"indices\" holds something that is not a vertex number";
            return nullptr;
        }
        auto index = x.get<unsigned long long>();
        // Compared before the cast to 32 bits, where 4294967296 would wrap to 0 and pass as a
        // valid vertex.
        if (index >= count) {
            error = "index " + std::to_string(index) + " is past the " + std::to_string(count) + " positions";
            return nullptr;
        }
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    // Lists that were left out stay empty here, which makes the constructor compute the normals
    // and zero the uvs.
    std::vector<Vector3> positions(count), normals(n.empty() ? 0 : count);
    std::vector<Vector2> uvs(t.empty() ? 0 : count);
    for (std::size_t i = 0; i < count; ++i) {
        positions[i] = {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
        if (!normals.empty()) normals[i] = Math::Normalized({n[3 * i], n[3 * i + 1], n[3 * i + 2]});
        if (!uvs.empty()) uvs[i] = {t[2 * i], t[2 * i + 1]};
    }
    return std::make_shared<const Mesh>(std::move(positions), std::move(normals), std::move(uvs),
                                        std::move(indices));
}

}  // namespace mg
