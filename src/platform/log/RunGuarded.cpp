/*
 * Turns exceptions into text and writes the line that RunGuarded logs for them.
 */
#include "platform/log/RunGuarded.h"

#include "platform/log/Log.h"

namespace quillon::platform {

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        // Rethrown so that it becomes the exception being handled, which DescribeCurrentException
        // needs.
        std::rethrow_exception(error);
    } catch (...) {
        return DescribeCurrentException();
    }
}

std::string DescribeCurrentException() {
    try {
        // Throws again to pick a handler by type; with no exception being handled this ends in
        // std::terminate.
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

namespace detail {
void LogGuardedFailure(std::string_view context, const std::string& description) {
    std::string line;
    line.reserve(context.size() + 2 + description.size());
    line.append(context).append(": ").append(description);
    Log::Exception(line);
}
}  // namespace detail

}  // namespace quillon::platform
