/*
 * Declares a follower whose target comes from scene data; it keeps no offset, so both objects
 * share one position.
 */
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

namespace mg {
class GameObject;
}

/// Follows another object's position every frame.
class TransformSnap : public mg::Component {
    MG_COMPONENT(TransformSnap)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Update() override;

private:
    // While this leads to no object, the follower stays where it is.
    mg::Ref<mg::GameObject> _target;
};
