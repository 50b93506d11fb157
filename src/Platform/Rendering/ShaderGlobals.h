#pragma once

#include <map>
#include <string>

#include "Platform/Core/Color.h"

namespace mg {

/// Values every shader sees (shadow colour, light-map opacity...). They live for one engine run.
class ShaderGlobals {
public:
    static void SetGlobalFloat(const std::string& name, float value);
    /// 0 when never set.
    static float GetGlobalFloat(const std::string& name);
    static void SetGlobalColor(const std::string& name, const Color& color);
    /// Transparent black when never set.
    static Color GetGlobalColor(const std::string& name);

    static const std::map<std::string, float>& floats();
    static const std::map<std::string, Color>& colors();

private:
    struct Values {
        std::map<std::string, float> floats;
        std::map<std::string, Color> colors;
    };
    static Values& V();
};

/// The name game code knows them by.
using Shader = ShaderGlobals;

}  // namespace mg
