#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace quillon::platform {

// The three kinds of stored value.
enum class PreferenceKind { Int = 0, Float = 1, String = 2 };

using PreferenceValue = std::variant<int, float, std::string>;

inline PreferenceKind KindOf(const PreferenceValue& value) { return static_cast<PreferenceKind>(value.index()); }

// The game's key-value store. Reads of a key that holds another kind give the default, as the
// key were absent; a set replaces the key's value and kind. Changes reach durable storage at Save.
class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change so far durable.
    virtual void Save() = 0;
};

// The in-memory contents of a store and what changed since the last save.
class PreferencesTable {
public:
    const PreferenceValue* Find(std::string_view key) const;
    // Marks the key changed unless it already holds exactly this value.
    void Set(std::string_view key, PreferenceValue value);
    void Erase(std::string_view key);
    void Clear();
    // Puts a value read from storage, without marking it changed.
    void Load(std::string key, PreferenceValue value);

    bool HasChanges() const { return clearAll_ || !changed_.empty(); }
    // Whether everything stored before the changed keys must go.
    bool ClearAllPending() const { return clearAll_; }
    template <class F>
    void ForEachChanged(F&& visit) const {
        for (const std::string& key : changed_) visit(key, Find(key));
    }
    void ClearChanges();

    std::size_t Size() const { return values_.size(); }
    std::vector<std::string> Keys() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, PreferenceValue, Hash, std::equal_to<>> values_;
    std::unordered_set<std::string, Hash, std::equal_to<>> changed_;
    bool clearAll_ = false;
};

// Shared reading rules of the stores over a table.
class TablePreferencesStore : public IPreferencesStore {
public:
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const PreferencesTable& Table() const { return table_; }

protected:
    PreferencesTable table_;
};

}  // namespace quillon::platform
