/*
 * Hands the main menu's component types to the registry, one Register call for each. Register is a
 * template that takes the class itself, so this file includes the full header of every type it
 * names. A component added to the list needs both its include and its call.
 */
#include "Menu/MenuComponents.h"

#include "Menu/MainMenuUIController.h"
#include "Menu/PolicyBtn.h"
#include "Menu/PrivatePolicyPopup.h"
#include "Menu/Progress.h"
#include "Menu/QualityBtn.h"
#include "Menu/QualitySelector.h"
#include "Menu/RateUsPopup.h"
#include "Menu/RestartChapterBtn.h"
#include "Menu/ShopItem.h"
#include "Menu/ShopMenuUIController.h"
#include "Menu/UrlButton.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterMenuComponents(mg::ComponentRegistry& registry) {
    registry.Register<MainMenuUIController>();
    registry.Register<Progress>();
    registry.Register<RestartChapterBtn>();
    registry.Register<QualitySelector>();
    registry.Register<QualityBtn>();
    registry.Register<RateUsPopup>();
    registry.Register<PrivatePolicyPopup>();
    registry.Register<ShopItem>();
    registry.Register<ShopMenuUIController>();
    registry.Register<UrlButton>();
    registry.Register<PolicyBtn>();
}
