/*
 * Builds, keeps and logs the error messages of content loading. A reader holds on to its first
 * failure, worded with the field path of that moment, and the failing calls return false so that
 * callers can return their result directly. Logging is a separate step that also raises a
 * process-wide count.
 */
#include "platform/content/ContentReader.h"

#include <atomic>
#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon::platform {

std::string ContentReader::Describe(std::string_view file, std::string_view field, std::string_view message) {
    if (field.empty()) return fmt::format("Content file '{}': {}", file, message);
    return fmt::format("Content file '{}': field '{}': {}", file, field, message);
}

namespace {
std::atomic<int> reportedErrors{0};
}

void ContentReader::Report(std::string_view file, std::string_view field, std::string_view message) {
    ++reportedErrors;
    Log::Error(Describe(file, field, message));
}

void ContentReader::Report() const {
    ++reportedErrors;
    Log::Error(message_);
}

int ContentReader::ReportedErrors() { return reportedErrors.load(); }

bool ContentReader::Fail(std::string message) {
    if (message_.empty()) message_ = Describe(file_, path_.Text(), message);
    return false;
}

bool ContentReader::FailJson(const JsonError& error) {
    if (!message_.empty()) return false;
    std::string field = path_.Text();
    if (!error.Path.empty()) {
        // An index joins without a dot: below "Items", the path "[2].Name" gives "Items[2].Name",
        // while "Name" gives "Items.Name".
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

}  // namespace quillon::platform
