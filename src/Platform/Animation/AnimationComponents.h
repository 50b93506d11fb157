#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

void RegisterAnimationComponents(ComponentRegistry& registry);
/// Installs the animation system (animators, clip animations, tweens) unless one is there.
void InstallAnimation(Engine& engine);

}  // namespace mg
