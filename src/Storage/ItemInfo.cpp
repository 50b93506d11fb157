/*
 * Takes a dying info off the shown list and names its fields for the visitor.
 */
#include "Storage/ItemInfo.h"

#include "Platform/SceneData/FieldVisitor.h"
#include "Storage/ItemDataController.h"

ItemInfo::~ItemInfo() {
    ItemDataController::Forget(this);
}

void ItemInfo::Visit(mg::FieldVisitor& v) {
    v("_id", _id);
    v("_isAvailableToUse", _isAvailableToUse);
    v("_isUse", _isUse);
}
