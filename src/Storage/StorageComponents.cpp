/*
 * Registers the storage components and, for the static state that outlives an engine, a reset
 * callback.
 */
#include "Storage/StorageComponents.h"

#include "Platform/Core/Engine.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Storage/ItemDataController.h"
#include "Storage/MidChapterSaveStorage.h"
#include "Storage/SaveGameProgress.h"
#include "Storage/SaveManagementHelper.h"
#include "Storage/StorageSystem.h"

void RegisterStorageComponents(mg::ComponentRegistry& r) {
    r.Register<StorageSystem>();
    r.Register<SaveGameProgress>();
    r.Register<MidChapterSaveStorage>();
    // A function-local static runs its initialiser once, so calling this function again registers
    // the components with the given registry but does not add the reset a second time.
    static const bool resets = [] {
        mg::Engine::RegisterStaticReset([] {
            ItemDataController::Reset();
            SaveManagementHelper::Reset();
        });
        return true;
    }();
    (void)resets;
}
