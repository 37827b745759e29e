/*
 * Keeps preferences in a hash table and records which keys differ from storage, so a save can
 * write just those. Setters and deletes mark keys; getters only look up. A pending clear covers
 * everything stored earlier, and keys set after it are marked on top. ClearChanges() must follow a
 * successful write, since it forgets both.
 */
#include "platform/storage/PreferencesStore.h"

#include <algorithm>
#include <cstring>

namespace quillon::platform {

namespace {
// Different kinds never match: int 1 and float 1.0 count as a change.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        // Bitwise, so that NaN equals NaN and -0 differs from 0.
        const float y = std::get<float>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}
}  // namespace

const PreferenceValue* PreferencesTable::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferencesTable::Set(std::string_view key, PreferenceValue value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting an equal value leaves no mark, so repeated sets cause no extra writes.
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
        changed_.emplace(key);
        return;
    }
    values_.emplace(std::string(key), std::move(value));
    changed_.emplace(key);
}

void PreferencesTable::Erase(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    // Marked even when absent here, so that a row storage holds but could not read goes too.
    if (!clearAll_) changed_.emplace(key);
}

// Earlier marks are dropped because the clear covers them. After Set a, Clear, Set b, only b is
// marked and clearAll_ is true.
void PreferencesTable::Clear() {
    values_.clear();
    changed_.clear();
    clearAll_ = true;
}

// A key loaded twice keeps the later value; existing marks stay.
void PreferencesTable::Load(std::string key, PreferenceValue value) { values_.insert_or_assign(std::move(key), std::move(value)); }

void PreferencesTable::ClearChanges() {
    changed_.clear();
    clearAll_ = false;
}

std::vector<std::string> PreferencesTable::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    // Hash order is unspecified, so sorting makes the result repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Kinds are not converted: after SetFloat("x", 2.0f), GetInt("x", 7) returns 7.
int TablePreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* value = table_.Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float TablePreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* value = table_.Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string TablePreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const PreferenceValue* value = table_.Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

void TablePreferencesStore::SetInt(std::string_view key, int value) { table_.Set(key, value); }
void TablePreferencesStore::SetFloat(std::string_view key, float value) { table_.Set(key, value); }
void TablePreferencesStore::SetString(std::string_view key, std::string_view value) {
    // The explicit string is needed, as a string_view does not convert implicitly to the variant.
    table_.Set(key, std::string(value));
}
// True for a value of any kind, even where a getter of another kind gives its default.
bool TablePreferencesStore::HasKey(std::string_view key) const { return table_.Find(key) != nullptr; }
void TablePreferencesStore::DeleteKey(std::string_view key) { table_.Erase(key); }
void TablePreferencesStore::DeleteAll() { table_.Clear(); }

}  // namespace quillon::platform
