#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PreferencesStore.h"

namespace quillon::platform {

// The game's access point to the current preferences store, used like a global. The runner sets
// the store (the SQLite one of the data dir); tests set a memory store. Without one set, a
// memory store is made on first use and a warning says that nothing will be saved. Main thread only.
class PlayerPrefs {
public:
    static void SetStore(std::shared_ptr<IPreferencesStore> store);
    static std::shared_ptr<IPreferencesStore> Store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return Current().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Current().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Current().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Current().HasKey(key); }
    static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
    static void DeleteAll() { Current().DeleteAll(); }
    static void Save() { Current().Save(); }

private:
    static IPreferencesStore& Current();
};

class MemoryPreferencesStore;

// Makes a fresh memory store (or the given store) current while alive, then puts back the previous one.
class ScopedPreferencesStore final {
public:
    ScopedPreferencesStore();
    explicit ScopedPreferencesStore(std::shared_ptr<IPreferencesStore> store);
    ~ScopedPreferencesStore();
    ScopedPreferencesStore(const ScopedPreferencesStore&) = delete;
    ScopedPreferencesStore& operator=(const ScopedPreferencesStore&) = delete;

    IPreferencesStore& operator*() const { return *store_; }
    IPreferencesStore* operator->() const { return store_.get(); }
    // The memory store made by the default constructor; null when a store was given.
    MemoryPreferencesStore* Memory() const { return memory_; }

private:
    std::shared_ptr<IPreferencesStore> store_;
    std::shared_ptr<IPreferencesStore> previous_;
    MemoryPreferencesStore* memory_ = nullptr;
};

}  // namespace quillon::platform
