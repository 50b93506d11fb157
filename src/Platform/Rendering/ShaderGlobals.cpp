/*
 * Keeps named floats and colours in one process-wide store that every static method reaches
 * through V(), which also arranges for the store to be emptied on an engine reset.
 */
#include "Platform/Rendering/ShaderGlobals.h"

#include "Platform/Core/Engine.h"

namespace mg {

ShaderGlobals::Values& ShaderGlobals::V() {
    static Values values;
    // A new engine starts with none set; registered on first use, before which there is nothing to clear.
    static const bool registered = [] {
        // Assigns into the same object, so references handed out by floats() and colors() stay
        // valid and just see empty maps.
        Engine::RegisterStaticReset([] { values = Values{}; });
        return true;
    }();
    (void)registered;
    return values;
}

void ShaderGlobals::SetGlobalFloat(const std::string& name, float value) {
    V().floats[name] = value;
}

float ShaderGlobals::GetGlobalFloat(const std::string& name) {
    auto& f = V().floats;
    // A lookup with find, since operator[] would add an entry for every name merely asked about.
    auto it = f.find(name);
    return it == f.end() ? 0.f : it->second;
}

void ShaderGlobals::SetGlobalColor(const std::string& name, const Color& color) {
    V().colors[name] = color;
}

Color ShaderGlobals::GetGlobalColor(const std::string& name) {
    auto& c = V().colors;
    auto it = c.find(name);
    return it == c.end() ? Color::Clear() : it->second;
}

const std::map<std::string, float>& ShaderGlobals::floats() {
    return V().floats;
}

const std::map<std::string, Color>& ShaderGlobals::colors() {
    return V().colors;
}

}  // namespace mg
