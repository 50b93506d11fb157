#pragma once

namespace mg {

class Engine;

/// Installs the engine systems every host needs (physics, navigation, animation, audio, input...).
void InstallPlatformSystems(Engine& engine, bool headless);

}  // namespace mg
