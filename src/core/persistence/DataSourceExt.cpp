/*
 * Builds persisted time and integer properties by pairing a data source and key with the matching
 * text serializer.
 */
#include "core/persistence/DataSourceExt.h"

namespace quillon {

using platform::DateTime;

namespace {
// Shared by every time property.
const std::function<DateTime()>& UtcNowFactory() {
    // Built on the first call and reused; the clock is read each time the factory runs, so a
    // default is the moment of asking.
    static const std::function<DateTime()> factory = [] { return DateTime::UtcNow(); };
    return factory;
}
}  // namespace

DataSourceProperty<DateTime> DataSourceExt::DateTimeProperty(std::shared_ptr<IDataSource> dataSource, std::string key) {
    return DataSourceProperty<DateTime>(std::move(key), std::move(dataSource), std::make_shared<DateTimeSerializer>(),
                                        UtcNowFactory(), true);
}

DataSourceProperty<int> DataSourceExt::ToIntProperty(std::shared_ptr<IDataSource> dataSource, std::string key,
                                                     std::function<int()> defaultValue, bool autoFlush) {
    return DataSourceProperty<int>(std::move(key), std::move(dataSource), std::make_shared<IntSerializer>(),
                                   std::move(defaultValue), autoFlush);
}

}  // namespace quillon
