#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"

/// Holds the play mode across scenes. The first one keeps itself alive; a later copy
/// (its scene opened again) removes itself so the first one's mode survives.
class EnemyBehaviourController : public mg::Component {
    MG_COMPONENT(EnemyBehaviourController)
public:
    MaulgrimBehaviourEnum Mode = MaulgrimBehaviourEnum::Normal;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    /// The surviving one, or null.
    static EnemyBehaviourController* Current();
    /// The current mode; Normal when there is none.
    static MaulgrimBehaviourEnum CurrentMode();
};
