/*
 * Exposes a look's item id under the key that TemplateItem reads.
 */
#include "Enemy/SkinObject.h"

#include "Platform/SceneData/FieldVisitor.h"

void SkinObject::Visit(mg::FieldVisitor& v) {
    v("_itemId", _itemId);
}
