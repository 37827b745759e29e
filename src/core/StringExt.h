#pragma once

#include <string>
#include <string_view>

namespace quillon {

class StringExt {
public:
    StringExt() = delete;
    // The normalised form of a key or name: lower-cased (culture-free), white space trimmed at
    // both ends, then "_" and "-" trimmed at both ends, then every blank removed. Inner "_" and
    // "-" stay: " _Fire Ball- " gives "fireball", "A-B" gives "a-b".
    static std::string ToInvariant(std::string_view str);
    // Lower-cased (culture-free) with every white-space character removed: " H P " gives "hp".
    static std::string LowerWithoutBlanks(std::string_view str);
};

}  // namespace quillon
