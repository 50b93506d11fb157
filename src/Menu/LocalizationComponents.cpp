/*
 * Hands six component types that adapt interface elements to the registry in one call. A component
 * added to this group needs its own Register line here.
 */
#include "Menu/LocalizationComponents.h"

#include "Menu/FontLocalizationUpdate.h"
#include "Menu/ImageLocalizateUpdate.h"
#include "Menu/LocalizationSpriteAnimation.h"
#include "Menu/RandomAdvice.h"
#include "Menu/TextLocalizationUpdate.h"
#include "Menu/TextValue.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterLocalizationComponents(mg::ComponentRegistry& registry) {
    registry.Register<TextLocalizationUpdate>();
    registry.Register<FontLocalizationUpdate>();
    registry.Register<ImageLocalizateUpdate>();
    registry.Register<LocalizationSpriteAnimation>();
    registry.Register<TextValue>();
    registry.Register<RandomAdvice>();
}
