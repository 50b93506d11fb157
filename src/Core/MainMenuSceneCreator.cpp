/*
 * Returns an empty map: the main menu requests no module controllers.
 */
#include "Core/MainMenuSceneCreator.h"

ControllerMap MainMenuSceneCreator::CreateNeededControllers() {
    return {};
}
