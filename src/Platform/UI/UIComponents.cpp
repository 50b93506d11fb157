/*
 * Makes the interface available to the engine: one function registers its component types, the
 * other adds the UISystem that lays them out and feeds them pointers.
 */
#include "Platform/UI/UIComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/LayoutGroup.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/SliderFill.h"
#include "Platform/UI/SliderHandle.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGraphic.h"
#include "Platform/UI/UISystem.h"

namespace mg {

// Selectable has no entry because it serves as a base; the concrete widgets built on it are
// registered themselves.
void RegisterUIComponents(ComponentRegistry& r) {
    r.Register<RectTransform>();
    r.Register<Canvas>();
    r.Register<CanvasGroup>();
    r.Register<Image>();
    r.Register<Text>();
    r.Register<Button>();
    r.Register<Toggle>();
    r.Register<ToggleGraphic>();
    r.Register<Slider>();
    r.Register<SliderFill>();
    r.Register<SliderHandle>();
    r.Register<LayoutGroup>();
}

void InstallUI(Engine& engine) {
    // Added only when absent, so a repeated call keeps the existing system with its screen size
    // and current presses.
    if (!engine.GetSystem<UISystem>()) engine.AddSystem(std::make_unique<UISystem>());
}

}  // namespace mg
