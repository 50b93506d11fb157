/*
 * Declares a component that looks up its animator in Start and remembers the last direction sent,
 * so that repeated requests do nothing.
 */
#pragma once

#include <string>

#include "Platform/Animation/Animator.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

/// Sends an opening or a closing trigger once per direction.
class InOutAnimatedObject : public mg::Component {
    MG_COMPONENT(InOutAnimatedObject)
public:
    void Visit(mg::FieldVisitor& v) override;
    void Start() override;
    void SendOpeningTrigger(const std::string& triggerName);
    void SendFinishingTrigger(const std::string& triggerName);

private:
    mg::Ref<mg::Animator> objectAnimation;
    // At most one of these two is set by the send methods; both are false until the first send.
    bool isAlreadyStarted = false;
    bool isAlreadyFinishing = false;
};
