#pragma once

#include "Core/IControllerCreator.h"

/// The scene registers no module controllers: its services are singletons.
class LoadingSceneCreator : public IControllerCreator {
protected:
    ControllerMap CreateNeededControllers() override;
};
