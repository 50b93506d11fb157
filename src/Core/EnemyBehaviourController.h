#pragma once

#include <string>

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class Image;
}

/// Holds the play mode across scenes. The first one keeps itself alive; a later copy
/// (its scene opened again) removes itself so the first one's mode survives.
class EnemyBehaviourController : public mg::Component {
    MG_COMPONENT(EnemyBehaviourController)
public:
    MaulgrimBehaviourEnum CurrentState = MaulgrimBehaviourEnum::Normal;

    /// Sprites of the Ghost switch, on and off, and the image that shows them (scene data).
    std::string ActiveButton;
    std::string NotActiveButton;
    mg::Ref<mg::Image> CurrentImage;

    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

    /// The Ghost switch: Normal goes to Ghost with the "on" sprite, Ghost back to Normal.
    void SetState();

    /// The surviving one, or null.
    static EnemyBehaviourController* instance();
    /// The current mode; Normal when there is none.
    static MaulgrimBehaviourEnum CurrentMode();

private:
    static inline mg::Ref<EnemyBehaviourController> _instance;
};
