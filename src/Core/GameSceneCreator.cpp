/*
 * Supplies an empty map, so Execute returns no controllers here.
 */
#include "Core/GameSceneCreator.h"

ControllerMap GameSceneCreator::CreateNeededControllers() {
    return {};
}
