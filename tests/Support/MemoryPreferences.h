#pragma once

#include <memory>

#include "Platform/Preferences/PreferencesStore.h"

namespace mgtest {

/// A fresh in-memory preferences store, the current one while it lives. Declare it before the
/// test world so the scene's teardown still has a store.
struct MemoryPreferences {
    MemoryPreferences();
    ~MemoryPreferences();
    std::unique_ptr<mg::PreferencesStore> store;
};

}  // namespace mgtest
