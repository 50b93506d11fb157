#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platform/Core/Color.h"
#include "Platform/SceneData/FieldVisitor.h"

namespace mg {

/// Shader inputs shared by every renderer that names the same material file: a change made
/// through one of them shows on all of them.
class Material {
public:
    explicit Material(std::string path = {}) : _path(std::move(path)) {}

    /// The content path it was loaded from ("materials/Ghost.json"); empty for one made in code.
    const std::string& path() const { return _path; }
    const std::string& shader() const { return _shader; }
    void SetShader(std::string shader);

    void SetColor(const std::string& name, const Color& color);
    /// Transparent black when the material has no such colour.
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    /// 0 when the material has no such float.
    float GetFloat(const std::string& name) const;
    /// A picture under content/, by path.
    void SetTexture(const std::string& name, const std::string& path);
    std::string GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;

    const std::map<std::string, Color>& colors() const { return _colors; }
    const std::map<std::string, float>& floats() const { return _floats; }
    const std::map<std::string, std::string>& textures() const { return _textures; }
    /// Bumped on every change, so the renderer uploads only what changed.
    std::uint64_t version() const { return _version; }

    /// Reads {"shader", "colors": {name: colour}, "floats": {name: number}, "textures": {name: path}}.
    /// Null with the reason in `error` for anything else.
    static std::shared_ptr<Material> FromJson(const std::string& path, const Json& document,
                                              std::string& error);

private:
    std::string _path;
    std::string _shader;
    std::map<std::string, Color> _colors;
    std::map<std::string, float> _floats;
    std::map<std::string, std::string> _textures;
    std::uint64_t _version = 0;
};

/// Scene data names a material by its content path; every field naming the same path shares one.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Save(const std::shared_ptr<Material>& m, Json& out);
    static void Load(const Json& j, std::shared_ptr<Material>& m, FieldVisitor& v);
};

}  // namespace mg
