/*
 * Makes a new in-memory store current, and clears that pointer before the member that owns the
 * store is destroyed.
 */
#include "Support/MemoryPreferences.h"

#include "Platform/Preferences/Preferences.h"

namespace mgtest {

MemoryPreferences::MemoryPreferences() : store(mg::PreferencesStore::OpenInMemory()) {
    mg::Preferences::SetCurrent(store.get());
}

MemoryPreferences::~MemoryPreferences() {
    mg::Preferences::SetCurrent(nullptr);
}

}  // namespace mgtest
