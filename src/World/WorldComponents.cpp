/*
 * Fills a component registry with the types of the world objects, after the effects they carry.
 * One function does it in a flat list, a template call for each type, and keeps no state of its
 * own. The includes above bring in the types named in those calls, while callers need only the
 * small header with its forward declaration of the registry.
 */
#include "World/WorldComponents.h"

#include "Effects/EffectsComponents.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "World/AnimatedObject.h"
#include "World/AudioTrigger.h"
#include "World/CodeLock.h"
#include "World/CodeSetuper.h"
#include "World/DoorElectronicHelper.h"
#include "World/GlobalMusicTrigger.h"
#include "World/Inscription.h"
#include "World/InvolveBook.h"
#include "World/InvolveButton.h"
#include "World/InvolveCodeLockButton.h"
#include "World/InvolveDoor.h"
#include "World/InvolveGlassObstacle.h"
#include "World/InvolveLock.h"
#include "World/InvolveMainDoor.h"
#include "World/InvolveObstacle.h"
#include "World/InvolveParticle.h"
#include "World/InvolveStump.h"
#include "World/InvolveTotem.h"
#include "World/InvolveTrap.h"
#include "World/ItemRemover.h"
#include "World/KeypadScreen.h"
#include "World/LightOffDorClose.h"
#include "World/MusicTrigger.h"
#include "World/Note.h"
#include "World/NoteCodeFetcher.h"
#include "World/NumbericCodeGenerator.h"
#include "World/ObjectRotator.h"
#include "World/PickUpComponent.h"
#include "World/PickupCodeFetcher.h"
#include "World/SimpleRotater.h"
#include "World/TransformSnap.h"
#include "World/TriggerOpenDoor.h"

// The registry is borrowed for the call and filled in place. Nothing here discovers types, so a
// new world component needs its own line in this list.
void RegisterWorldComponents(mg::ComponentRegistry& r) {
    // The effects have their own function, so whoever registers the world gets them too. Calling
    // both on one registry would register the effects twice.
    RegisterEffectsComponents(r);
    r.Register<PickUpComponent>();
    r.Register<ItemRemover>();
    r.Register<InvolveComponent>();
    r.Register<InvolveBook>();
    r.Register<InvolveButton>();
    r.Register<InvolveCodeLockButton>();
    r.Register<InvolveDoor>();
    r.Register<InvolveGlassObstacle>();
    r.Register<InvolveLock>();
    r.Register<InvolveMainDoor>();
    r.Register<InvolveObstacle>();
    r.Register<InvolveParticle>();
    r.Register<InvolveStump>();
    r.Register<InvolveTotem>();
    r.Register<InvolveTrap>();
    r.Register<Note>();
    r.Register<NumbericCodeGenerator>();
    r.Register<CodeSetuper>();
    r.Register<NoteCodeFetcher>();
    r.Register<PickupCodeFetcher>();
    r.Register<CodeLock>();
    r.Register<KeypadScreen>();
    r.Register<DoorElectronicHelper>();
    r.Register<AnimatedObject>();
    r.Register<AudioTrigger>();
    r.Register<MusicTrigger>();
    r.Register<GlobalMusicTrigger>();
    r.Register<TriggerOpenDoor>();
    r.Register<LightOffDorClose>();
    r.Register<Inscription>();
    r.Register<ObjectRotator>();
    r.Register<SimpleRotater>();
    r.Register<TransformSnap>();
}
