#pragma once

#include <vector>

#include "QuestSystems/DoorKey.h"

namespace mg {
class FieldVisitor;
}

/// The keys of a door that needs several.
class MainLock {
public:
    void Visit(mg::FieldVisitor& v);

    void Init();
    void Activate();

    std::vector<DoorKey> mainKeys;
    bool isUnlocked = false;
};
