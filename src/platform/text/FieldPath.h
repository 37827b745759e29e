#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quillon::platform {

// Where a reader is inside a document, as text for messages: "Items[2].Name". Members are
// joined with '.', indices written as "[i]"; Pop goes back to the enclosing level.
class FieldPath {
public:
    void PushMember(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop();
    const std::string& Text() const { return text_; }

private:
    std::string text_;
    std::vector<std::size_t> marks_;
};

}  // namespace quillon::platform
