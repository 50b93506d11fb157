#pragma once

#include "Core/IEnemyService.h"
#include "Core/IFearWardService.h"
#include "Core/INoiseService.h"
#include "Core/IPlayerService.h"
#include "Core/IQuestService.h"
#include "Core/ISecondSightService.h"
#include "Core/ITutorialService.h"
#include "Core/ServiceSlot.h"

/// The calls that run against the include order: a lower subsystem asks a higher one through
/// these. Each provider registers when it wakes and clears its slot when it goes; a caller finds
/// null when no provider is there and does nothing. A new engine (a new run, a test) starts empty.
class GameServices {
public:
    /// Provided by `EnemyController`.
    static ServiceSlot<IEnemyService>& Enemy();
    /// Provided by the quest sequencer.
    static ServiceSlot<IQuestService>& Quests();
    /// Provided by `PlayerController`.
    static ServiceSlot<INoiseService>& Noise();
    /// Provided by `PlayerController`.
    static ServiceSlot<IPlayerService>& Player();
    /// Provided by `SecondSight`.
    static ServiceSlot<ISecondSightService>& SecondSight();
    /// Provided by `TutorialController`; the game scene may have none.
    static ServiceSlot<ITutorialService>& Tutorial();
    /// Provided by `FearWardPopup`.
    static ServiceSlot<IFearWardService>& FearWard();

    /// Empties every slot.
    static void Reset();
};
