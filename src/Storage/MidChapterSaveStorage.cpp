/*
 * Hands the scene's two door and corridor flags to the visitor as state.
 */
#include "Storage/MidChapterSaveStorage.h"

#include "Platform/SceneData/FieldVisitor.h"

void MidChapterSaveStorage::Visit(mg::FieldVisitor& v) {
    v.State("HasOpenedFarCorridor", HasOpenedFarCorridor);
    v.State("HasOpenedSecondCodeDoor", HasOpenedSecondCodeDoor);
}
