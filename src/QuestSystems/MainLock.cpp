/*
 * Passes Init and Activate to each key in list order; `isUnlocked` is only visited here, never
 * changed.
 */
#include "QuestSystems/MainLock.h"

#include "Platform/SceneData/FieldVisitor.h"

void MainLock::Visit(mg::FieldVisitor& v) {
    v("mainKeys", mainKeys);
    v.State("isUnlocked", isUnlocked);
}

void MainLock::Init() {
    for (auto& key : mainKeys)
        key.Init();
}

void MainLock::Activate() {
    for (auto& key : mainKeys)
        key.Activate();
}
