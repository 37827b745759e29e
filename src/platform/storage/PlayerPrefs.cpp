/*
 * Holds the one process-wide store pointer and swaps it. Every static call goes through Current(),
 * which fills an empty slot before use. A scoped store saves the slot's pointer, installs its own,
 * and puts the old one back when destroyed, so nested scopes must end in reverse order.
 */
#include "platform/storage/PlayerPrefs.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/storage/MemoryPreferencesStore.h"

namespace quillon::platform {

namespace {
std::shared_ptr<IPreferencesStore>& Slot() {
    static std::shared_ptr<IPreferencesStore> store;
    return store;
}
}  // namespace

void PlayerPrefs::SetStore(std::shared_ptr<IPreferencesStore> store) { Slot() = std::move(store); }

std::shared_ptr<IPreferencesStore> PlayerPrefs::Store() {
    // Fills an empty slot first, so the returned pointer is not null.
    Current();
    return Slot();
}

IPreferencesStore& PlayerPrefs::Current() {
    std::shared_ptr<IPreferencesStore>& store = Slot();
    if (!store) {
        Log::Warning("No preferences store was set; using one in memory, so nothing will be saved.");
        store = std::make_shared<MemoryPreferencesStore>();
    }
    return *store;
}

ScopedPreferencesStore::ScopedPreferencesStore() : previous_(Slot()) {
    auto memory = std::make_shared<MemoryPreferencesStore>();
    memory_ = memory.get();
    store_ = std::move(memory);
    PlayerPrefs::SetStore(store_);
}

ScopedPreferencesStore::ScopedPreferencesStore(std::shared_ptr<IPreferencesStore> store)
    : store_(std::move(store)), previous_(Slot()) {
    PlayerPrefs::SetStore(store_);
}

// The previous pointer may be null; the next access then makes a new memory store and warns again.
ScopedPreferencesStore::~ScopedPreferencesStore() { PlayerPrefs::SetStore(previous_); }

}  // namespace quillon::platform
