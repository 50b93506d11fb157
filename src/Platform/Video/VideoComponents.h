#pragma once

namespace mg {

class ComponentRegistry;
class Engine;

void RegisterVideoComponents(ComponentRegistry& registry);
/// Installs the time-keeping video system unless a host installed its own.
void InstallVideo(Engine& engine);

}  // namespace mg
