/*
 * Supplies an empty map, so Execute returns no controllers here.
 */
#include "Core/LoadingSceneCreator.h"

ControllerMap LoadingSceneCreator::CreateNeededControllers() {
    return {};
}
