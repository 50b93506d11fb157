#pragma once

namespace mg {
class ComponentRegistry;
}

/// The main menu's components: its screen, the chapter window and the small windows and buttons.
void RegisterMenuComponents(mg::ComponentRegistry& registry);
