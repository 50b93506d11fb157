#pragma once

#include "Core/IControllerCreator.h"

/// The scene registers no module controllers: its services are singletons.
class EntryPointSceneCreator : public IControllerCreator {
protected:
    ControllerMap CreateNeededControllers() override;
};
