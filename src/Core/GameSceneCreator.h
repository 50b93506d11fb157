#pragma once

#include "Core/IControllerCreator.h"

/// The scene registers no module controllers: its services are singletons.
class GameSceneCreator : public IControllerCreator {
protected:
    ControllerMap CreateNeededControllers() override;
};
