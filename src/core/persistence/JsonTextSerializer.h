#pragma once

#include <functional>
#include <utility>

#include "core/persistence/ISerializer.h"
#include "platform/storage/Json.h"

namespace quillon {

// A value as compact JSON. Reading is strict: a member in the text that T lacks is an error.
// Every reading error (malformed text, wrong shape, unknown member) makes the result false and is
// swallowed; it only reaches the optional error handler. For a value that may be absent, use
// std::optional<U> or std::shared_ptr<U> as T (null in the text).
template <class T>
class JsonTextSerializer final : public ISerializer<T> {
public:
    using ErrorHandler = std::function<void(const JsonTextSerializer& sender, const platform::JsonError& error)>;

    explicit JsonTextSerializer(ErrorHandler errorHandler = nullptr) : _errorHandler(std::move(errorHandler)) {}

    std::string Serialize(const T& value) const override {
        return platform::Json::Serialize(value, platform::JsonFormat::Compact);
    }

    bool TryDeserialize(std::string_view str, T& value) const override {
        value = T{};
        platform::JsonError error;
        if (platform::Json::Deserialize(str, value, platform::JsonReadMode::Strict, &error)) return true;
        if (_errorHandler) _errorHandler(*this, error);
        return false;
    }

private:
    ErrorHandler _errorHandler;
};

}  // namespace quillon
