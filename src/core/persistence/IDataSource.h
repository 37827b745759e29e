#pragma once

#include <string>
#include <string_view>

namespace quillon {

// A text store addressed by key, for values kept outside the save record.
class IDataSource {
public:
    virtual ~IDataSource() = default;

    // Whether the store holds a value under the key.
    virtual bool HasValue(std::string_view key) const = 0;
    // The stored text (the store's empty text when the key is absent).
    virtual std::string GetValue(std::string_view key) const = 0;
    virtual void SetValue(std::string_view key, std::string_view data) = 0;
    // Makes every stored value durable.
    virtual void Flush() = 0;
};

}  // namespace quillon
