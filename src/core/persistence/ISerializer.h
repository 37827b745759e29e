#pragma once

#include <string>
#include <string_view>

namespace quillon {

// Turns values into stored text and back.
template <class T>
class ISerializer {
public:
    virtual ~ISerializer() = default;

    virtual std::string Serialize(const T& value) const = 0;
    // True when the text parses. The value is always assigned; after a failure it holds whatever
    // the reader produced, so callers go by the result only.
    virtual bool TryDeserialize(std::string_view str, T& value) const = 0;
};

}  // namespace quillon
