#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/persistence/IDataSource.h"
#include "core/persistence/ISerializer.h"

namespace quillon {

// A typed, keyed, defaulted value kept as text in a data source. Nothing is cached: every read
// goes to the store and parses again, every write replaces the stored text, so properties that
// share a key see each other's writes at once.
//
// The default comes from the factory, run anew on each call; without one it is T's zero value
// (T{}: 0, the zero time, an empty optional or pointer). With auto-flush on, a key missing at
// construction is written with the default at once (and flushed).
template <class T>
class DataSourceProperty {
public:
    using Factory = std::function<T()>;

    // A missing key (nullopt) is a programming error: std::invalid_argument("key").
    DataSourceProperty(std::optional<std::string> key, std::shared_ptr<IDataSource> dataSource,
                       std::shared_ptr<const ISerializer<T>> serializer, Factory defaultValue = nullptr,
                       bool autoFlush = true)
        : _serializer(std::move(serializer)),
          _defaultValue(std::move(defaultValue)),
          _key(key ? std::move(*key) : throw std::invalid_argument("key")),
          _dataSource(std::move(dataSource)),
          _autoFlush(autoFlush) {
        if (!_dataSource) throw std::invalid_argument("dataSource");
        if (!_serializer) throw std::invalid_argument("serializer");
        if (_autoFlush && !HasValue()) SetValue(GetDefaultValue(), false);
    }

    const std::string& Key() const { return _key; }
    const std::shared_ptr<IDataSource>& DataSource() const { return _dataSource; }
    const Factory& DefaultValue() const { return _defaultValue; }
    bool AutoFlush() const { return _autoFlush; }
    void SetAutoFlush(bool autoFlush) { _autoFlush = autoFlush; }

    T GetDefaultValue() const { return _defaultValue ? _defaultValue() : T{}; }

    // The stored value when it parses, else the default. A read never writes.
    T Value() const {
        T value{};
        return TryLoad(value) ? value : GetDefaultValue();
    }

    bool HasValue() const { return _dataSource->HasValue(_key); }

    // The stored text, or the default's text when nothing is stored.
    std::string RawValue() const { return HasValue() ? _dataSource->GetValue(_key) : Serialize(GetDefaultValue()); }

    bool TryLoad(T& value) const {
        value = T{};
        if (!HasValue()) return false;
        return TryDeserialize(RawValue(), value);
    }

    // The stored value when it parses; else the backup (the factory runs once), which is also stored.
    T SafeLoad(const Factory& backupValue) {
        T value{};
        if (TryLoad(value)) return value;
        T backup = backupValue();
        SetValue(backup, false);
        return backup;
    }
    T SafeLoad(const T& backupValue) {
        return SafeLoad(Factory([&backupValue] { return backupValue; }));
    }

    // Stores the value; flushes when auto-flush is on and the flush is not held back.
    void SetValue(const T& value, bool disableFlush = false) {
        _dataSource->SetValue(_key, Serialize(value));
        if (_autoFlush && !disableFlush) Flush();
    }

    void Flush() { _dataSource->Flush(); }

    // Stores the default; the key stays present.
    void Clear() { SetValue(GetDefaultValue()); }

    std::string Serialize(const T& value) const { return _serializer->Serialize(value); }
    bool TryDeserialize(std::string_view str, T& value) const { return _serializer->TryDeserialize(str, value); }

private:
    std::shared_ptr<const ISerializer<T>> _serializer;
    Factory _defaultValue;
    std::string _key;
    std::shared_ptr<IDataSource> _dataSource;
    bool _autoFlush;
};

}  // namespace quillon
