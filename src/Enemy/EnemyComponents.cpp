/*
 * Hands the registry the enemy's sixteen component types in one call, so a caller needs this one
 * function rather than the single classes.
 */
#include "Enemy/EnemyComponents.h"

#include "Enemy/ActivationGhostTrigger.h"
#include "Enemy/DemonController.h"
#include "Enemy/DemonSound.h"
#include "Enemy/EnemyAnimationEvent.h"
#include "Enemy/EnemyAnimations.h"
#include "Enemy/EnemyAudioController.h"
#include "Enemy/EnemyController.h"
#include "Enemy/FearZone.h"
#include "Enemy/Ghost.h"
#include "Enemy/GhostSceneController.h"
#include "Enemy/Random2DMovement.h"
#include "Enemy/SecondSight.h"
#include "Enemy/SecondSightHelper.h"
#include "Enemy/SkinController.h"
#include "Enemy/SkinObject.h"
#include "Enemy/Tarakan.h"
#include "Platform/SceneData/ComponentRegistry.h"

void RegisterEnemyComponents(mg::ComponentRegistry& registry) {
    // Register takes the class as a template argument, so a new component needs its header
    // included above as well as its own line here. A class left out of this list is not registered
    // by this function.
    registry.Register<EnemyAnimations>();
    registry.Register<EnemyAudioController>();
    registry.Register<EnemyAnimationEvent>();
    registry.Register<EnemyController>();
    registry.Register<DemonController>();
    registry.Register<FearZone>();
    registry.Register<DemonSound>();
    registry.Register<Ghost>();
    registry.Register<GhostSceneController>();
    registry.Register<ActivationGhostTrigger>();
    registry.Register<Tarakan>();
    registry.Register<Random2DMovement>();
    registry.Register<SecondSight>();
    registry.Register<SecondSightHelper>();
    registry.Register<SkinController>();
    registry.Register<SkinObject>();
}
