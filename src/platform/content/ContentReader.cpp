#include "platform/content/ContentReader.h"

#include <fmt/format.h>

namespace quillon::platform {

std::string ContentReader::Describe(std::string_view file, std::string_view field, std::string_view message) {
    if (field.empty()) return fmt::format("Content file '{}': {}", file, message);
    return fmt::format("Content file '{}': field '{}': {}", file, field, message);
}

bool ContentReader::Fail(std::string message) {
    if (message_.empty()) message_ = Describe(file_, path_, message);
    return false;
}

bool ContentReader::FailJson(const JsonError& error) {
    if (!message_.empty()) return false;
    std::string field = path_;
    if (!error.Path.empty()) {
        if (!field.empty() && error.Path.front() != '[') field += '.';
        field += error.Path;
    }
    message_ = Describe(file_, field, error.Message);
    return false;
}

bool ContentReader::FailAt(std::string_view field, std::string_view message) {
    if (message_.empty()) message_ = Describe(file_, field, message);
    return false;
}

void ContentReader::PushMember(std::string_view name) {
    marks_.push_back(path_.size());
    if (!path_.empty()) path_ += '.';
    path_ += name;
}

void ContentReader::PushIndex(std::size_t index) {
    marks_.push_back(path_.size());
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
}

void ContentReader::Pop() {
    if (marks_.empty()) return;
    path_.resize(marks_.back());
    marks_.pop_back();
}

}  // namespace quillon::platform
