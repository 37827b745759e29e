#pragma once

#include <string>
#include <vector>

namespace quillon {

// The owner of a level list: it names the keys that the list's levels carry values for.
class IProgressionModule {
public:
    virtual ~IProgressionModule() = default;
    virtual std::vector<std::string> ProgressionIdentifiers() const = 0;
};

}  // namespace quillon
