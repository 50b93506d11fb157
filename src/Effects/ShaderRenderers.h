#pragma once

#include <memory>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Rendering/MeshRenderer.h"

/// The renderers a material effect drives: the object's own, or else all of its children's.
class ShaderRenderers {
public:
    static std::vector<mg::Ref<mg::MeshRenderer>> Collect(mg::GameObject& from) {
        std::vector<mg::Ref<mg::MeshRenderer>> out;
        if (auto* own = from.GetComponent<mg::MeshRenderer>()) {
            out.emplace_back(own);
            return out;
        }
        for (auto* r : from.GetComponentsInChildren<mg::MeshRenderer>(true))
            out.emplace_back(r);
        return out;
    }
};
