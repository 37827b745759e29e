/*
 * Grows a path string in place, noting its length before each push so that Pop can cut back to it;
 * an unmatched Pop does nothing.
 */
#include "platform/text/FieldPath.h"

namespace quillon::platform {

void FieldPath::PushMember(std::string_view name) {
    marks_.push_back(text_.size());
    if (!text_.empty()) text_ += '.';
    text_ += name;
}

void FieldPath::PushIndex(std::size_t index) {
    marks_.push_back(text_.size());
    text_ += '[';
    text_ += std::to_string(index);
    text_ += ']';
}

void FieldPath::Pop() {
    if (marks_.empty()) return;
    text_.resize(marks_.back());
    marks_.pop_back();
}

}  // namespace quillon::platform
