/*
 * Supplies an empty map, so Execute returns no controllers here.
 */
#include "Core/EntryPointSceneCreator.h"

ControllerMap EntryPointSceneCreator::CreateNeededControllers() {
    return {};
}
