#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Navigation/NavMeshBuildSettings.h"

namespace mg {

/// A scene's navigation mesh settings: the agent it is cut for and the voxel size. Without one
/// the defaults of NavMeshBuildSettings apply.
class NavigationSettings : public Component {
    MG_COMPONENT(NavigationSettings)
public:
    void Visit(FieldVisitor& v) override;
    const NavMeshBuildSettings& settings() const { return _settings; }

private:
    NavMeshBuildSettings _settings;
};

}  // namespace mg
