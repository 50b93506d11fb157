/*
 * Declares the calls that register interface components and install their system.
 */
#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

void RegisterUIComponents(ComponentRegistry& registry);
void InstallUI(Engine& engine);

}  // namespace mg
