/*
 * Stores named shader inputs in three maps, reads them from JSON and lets scene data refer to a
 * material by path. Each setter raises the version, which is how a renderer notices a change.
 * Loading a scene field goes through the current MaterialLibrary, so that library must exist
 * before any field holding a path is read.
 */
#include "Platform/Rendering/Material.h"

#include <nlohmann/json.hpp>

#include "Platform/Rendering/MaterialLibrary.h"

namespace mg {

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    // The version rises even when the new value equals the old one, so setting an input every
    // frame makes the material look changed every frame.
    ++_version;
}

void Material::SetColor(const std::string& name, const Color& color) {
    _colors[name] = color;
    ++_version;
}

Color Material::GetColor(const std::string& name) const {
    // Uses find rather than operator[], which would insert an entry and make HasProperty true for
    // a name that was merely asked about.
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::Clear() : it->second;
}

void Material::SetFloat(const std::string& name, float value) {
    _floats[name] = value;
    ++_version;
}

float Material::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.f : it->second;
}

void Material::SetTexture(const std::string& name, const std::string& path) {
    _textures[name] = path;
    ++_version;
}

std::string Material::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? std::string() : it->second;
}

// The three kinds are searched together, so a name counts as present whichever map holds it.
bool Material::HasProperty(const std::string& name) const {
    return _colors.count(name) || _floats.count(name) || _textures.count(name);
}

// Stops at the first problem and drops the half-filled material, so a caller gets either a
// complete one or null. Values go straight into the maps without the setters, which leaves a
// freshly read material at version 0. Every section is optional, and an empty object gives a
// material with no inputs.
std::shared_ptr<Material> Material::FromJson(const std::string& path, const Json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "material '" + path + "': expected an object";
        return nullptr;
    }
    auto m = std::make_shared<Material>(path);
    for (auto& [key, value] : doc.items()) {
        if (key == "shader") {
            if (!value.is_string()) {
                error = "material '" + path + "': \"shader\" must be a string";
                return nullptr;
            }
            m->_shader = value.get<std::string>();
            continue;
        }
        // Unknown keys are an error rather than ignored, so a misspelt section such as "color"
        // fails the load instead of silently losing its values.
        if (key != "colors" && key != "floats" && key != "textures") {
            error = "material '" + path + "': unknown field '" + key + "'";
            return nullptr;
        }
        if (!value.is_object()) {
            error = "material '" + path + "': \"" + key + "\" must be an object";
            return nullptr;
        }
        for (auto& [name, v] : value.items()) {
            std::string where = "material '" + path + "': " + key + "." + name + ": ";
            if (key == "floats") {
                if (!v.is_number()) {
                    error = where + "expected a number";
                    return nullptr;
                }
                m->_floats[name] = v.get<float>();
            } else if (key == "textures") {
                if (!v.is_string()) {
                    error = where + "expected a content path";
                    return nullptr;
                }
                m->_textures[name] = v.get<std::string>();
            } else {
                // The colour codec reports problems through a visitor, so a temporary one is made
                // for each colour just to collect the error. Its document is never used for the
                // colour, which is passed directly as `v`.
                Json unused;
                FieldVisitor reader(FieldVisitor::Mode::Load, unused);
                Color c;
                FieldCodec<Color>::Load(v, c, reader);
                if (reader.failed()) {
                    error = where + reader.error();
                    return nullptr;
                }
                m->_colors[name] = c;
            }
        }
    }
    return m;
}

// Only the path is written. Colours, floats and textures changed at run time are not part of the
// saved scene data.
void FieldCodec<std::shared_ptr<Material>>::Save(const std::shared_ptr<Material>& m, Json& out) {
    if (m)
        out = m->path();
    else
        out = nullptr;
}

// Null clears the field, while every failure reports through the visitor and leaves `m` as it was.
void FieldCodec<std::shared_ptr<Material>>::Load(const Json& j, std::shared_ptr<Material>& m,
                                                 FieldVisitor& v) {
    if (j.is_null()) {
        m.reset();
        return;
    }
    if (!j.is_string()) {
        v.Error("expected a material path or null, got " + detail::Describe(j));
        return;
    }
    MaterialLibrary* library = MaterialLibrary::Current();
    if (!library) {
        v.Error("materials cannot be read without a material library");
        return;
    }
    // The library's reason is passed on to the visitor, so a broken material file is reported as
    // an error of the field that names it.
    std::string error;
    auto loaded = library->Load(j.get<std::string>(), error);
    if (!loaded) {
        v.Error(error);
        return;
    }
    m = std::move(loaded);
}

}  // namespace mg
