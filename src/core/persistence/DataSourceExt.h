#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/persistence/DataSourceProperty.h"
#include "core/persistence/DateTimeSerializer.h"
#include "core/persistence/IntSerializer.h"
#include "core/persistence/JsonTextSerializer.h"
#include "platform/time/DateTime.h"

namespace quillon {

// The usual kinds of persisted value. Other combinations (a time with another default, a
// dictionary with another default) construct DataSourceProperty directly.
class DataSourceExt {
public:
    template <class TKey, class TValue>
    using Dictionary = std::map<TKey, TValue>;

    // Default: the current UTC time; auto-flush on, so a missing key stores the construction instant.
    static DataSourceProperty<platform::DateTime> DateTimeProperty(std::shared_ptr<IDataSource> dataSource,
                                                                   std::string key);

    static DataSourceProperty<int> ToIntProperty(std::shared_ptr<IDataSource> dataSource, std::string key,
                                                 std::function<int()> defaultValue, bool autoFlush);

    // Default: a fresh empty dictionary; auto-flush on. Stored as one compact JSON object.
    template <class TKey, class TValue>
    static DataSourceProperty<Dictionary<TKey, TValue>> ToDictProperty(std::shared_ptr<IDataSource> dataSource,
                                                                       std::string key) {
        using Dict = Dictionary<TKey, TValue>;
        return DataSourceProperty<Dict>(std::move(key), std::move(dataSource),
                                        std::make_shared<JsonTextSerializer<Dict>>(), [] { return Dict{}; }, true);
    }

    // T's zero value as default; auto-flush on. The two differ only in argument order.
    template <class T>
    static DataSourceProperty<T> CreateProperty(std::shared_ptr<const ISerializer<T>> serializer, std::string key,
                                                std::shared_ptr<IDataSource> dataSource) {
        return DataSourceProperty<T>(std::move(key), std::move(dataSource), std::move(serializer), nullptr, true);
    }
    template <class T>
    static DataSourceProperty<T> CreateProperty(std::shared_ptr<IDataSource> dataSource, std::string key,
                                                std::shared_ptr<const ISerializer<T>> serializer) {
        return CreateProperty<T>(std::move(serializer), std::move(key), std::move(dataSource));
    }
};

}  // namespace quillon
