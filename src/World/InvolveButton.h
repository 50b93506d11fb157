#pragma once

#include "World/InvolveComponent.h"
#include "World/SceneEvent.h"

class UIController;

/// A wall button: using or tapping it raises its scene-wired click.
class InvolveButton : public InvolveComponent {
    MG_COMPONENT(InvolveButton)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void Involve(bool makeNoize, Callback callback) override;
    void Update() override;
    /// A tap that landed on the object's own collider.
    void OnMouseDown() { OnClick.Invoke(); }

    SceneEvent OnClick;
    mg::Ref<UIController> uIController;
};
