#pragma once

#include "Enums/GameEnums.h"
#include "Platform/Core/Component.h"

/// On the root of one look's template: which shop item the look is.
class SkinObject : public mg::Component {
    MG_COMPONENT(SkinObject)
public:
    void Visit(mg::FieldVisitor& v) override;

    ItemId GetItemId() const { return _itemId; }

private:
    ItemId _itemId = ItemId::Main;
};
