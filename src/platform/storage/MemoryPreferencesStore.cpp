/*
 * Counts each save and drops the table's change marks, writing nothing.
 */
#include "platform/storage/MemoryPreferencesStore.h"

namespace quillon::platform {

void MemoryPreferencesStore::Save() {
    ++saveCount_;
    table_.ClearChanges();
}

}  // namespace quillon::platform
