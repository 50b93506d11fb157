#pragma once

#include <algorithm>
#include <vector>

#include "Platform/Core/Ref.h"

namespace mg {

/// Registries of live objects kept by engine systems: each object once, dead ones dropped.
template <class T>
void AddUniqueRef(std::vector<Ref<T>>& list, T& item) {
    for (auto& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}

/// Removes `item` and, while at it, every entry whose object has been destroyed.
template <class T>
void RemoveRef(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.Get() == &item || !r.Get(); });
}

}  // namespace mg
