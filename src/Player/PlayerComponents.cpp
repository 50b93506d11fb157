/*
 * Hands the registry the component types of the player and of the hiding spots and triggers
 * around, in a single call. A new component that scene data should be able to create needs its
 * header and a Register line here. LerpControlledBob is not an mg::Component and so is not listed.
 */
#include "Player/PlayerComponents.h"

#include "Platform/SceneData/ComponentRegistry.h"
#include "Player/EventTrigger.h"
#include "Player/FirstPersonController.h"
#include "Player/HideComponent.h"
#include "Player/PlayerAnimationEvent.h"
#include "Player/PlayerAnimations.h"
#include "Player/PlayerAudioController.h"
#include "Player/PlayerController.h"
#include "Player/PlayerFear.h"
#include "Player/PlayerInteraction.h"
#include "Player/PlayerRotate.h"
#include "Player/TriggerHide.h"

void RegisterPlayerComponents(mg::ComponentRegistry& registry) {
    registry.Register<FirstPersonController>();
    registry.Register<PlayerRotate>();
    registry.Register<PlayerInteraction>();
    registry.Register<PlayerAnimations>();
    registry.Register<PlayerAnimationEvent>();
    registry.Register<PlayerAudioController>();
    registry.Register<PlayerController>();
    registry.Register<EventTrigger>();
    registry.Register<HideComponent>();
    registry.Register<TriggerHide>();
    registry.Register<PlayerFear>();
}
