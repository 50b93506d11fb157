#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Button.h"

/// The menu's start button: enters the game scene through the loading scene.
class StartGameButton : public mg::Component {
    MG_COMPONENT(StartGameButton)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;

private:
    mg::Ref<mg::Button> _button;
    mg::Subscription _click;
};
