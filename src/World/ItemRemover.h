#pragma once

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "World/SceneEventReceiver.h"

class PickUpComponent;

/// Takes listed items out of the inventory strip; wired to scene events.
class ItemRemover : public mg::Component, public SceneEventReceiver {
    MG_COMPONENT(ItemRemover)
public:
    void Visit(mg::FieldVisitor& v) override;
    bool ReceiveSceneCall(std::string_view method, const std::string& argument) override;
    void Remove();

    std::vector<mg::Ref<PickUpComponent>> itemsToRemove;
};
