#pragma once

#include <cstddef>

#include "platform/storage/PreferencesStore.h"

namespace quillon::platform {

// A store that lives in memory only; for tests. It counts saves so that tests can see flushes.
class MemoryPreferencesStore final : public TablePreferencesStore {
public:
    void Save() override;

    std::size_t SaveCount() const { return saveCount_; }
    // Whether anything changed since the last save.
    bool HasUnsavedChanges() const { return table_.HasChanges(); }

private:
    std::size_t saveCount_ = 0;
};

}  // namespace quillon::platform
