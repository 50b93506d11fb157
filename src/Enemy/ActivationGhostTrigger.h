#pragma once

#include "Platform/Core/Ref.h"
#include "World/AnimatedObject.h"

class GhostSceneController;

/// The volume that sets off a ghost scene when the player walks in; without a scene named it
/// serves the one it sits in.
class ActivationGhostTrigger : public AnimatedObject {
    MG_COMPONENT(ActivationGhostTrigger)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(mg::Collider& other) override;

private:
    mg::Ref<GhostSceneController> _ghostSceneController;
};
