#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quillon::platform {

// The text of a caught exception: what() of a std::exception, "unknown exception" for anything
// else, "no error" for an empty pointer.
std::string DescribeException(const std::exception_ptr& error);
// The same for the exception being handled (call inside a catch block).
std::string DescribeCurrentException();

namespace detail {
void LogGuardedFailure(std::string_view context, const std::string& description);

template <class Context>
decltype(auto) GuardContext(Context& context) {
    if constexpr (std::is_invocable_v<Context&>) {
        return context();
    } else {
        return std::string_view(context);
    }
}
}  // namespace detail

// Runs `fn`; if it throws, `onError(description)` runs instead and the exception goes no further.
// Returns whether `fn` ran to its end. For callers that report the failure their own way.
template <class Fn, class OnError>
bool RunGuardedWith(Fn&& fn, OnError&& onError) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        std::forward<OnError>(onError)(DescribeCurrentException());
        return false;
    }
}

// Runs `fn`; if it throws, the exception is logged at exception level as
// "<context>: <description>" and goes no further (the caller goes on with the next thing).
// `context` is a text, or a callable making one; a callable runs only when `fn` threw.
// Returns whether `fn` ran to its end.
template <class Context, class Fn>
bool RunGuarded(Context&& context, Fn&& fn) {
    return RunGuardedWith(std::forward<Fn>(fn), [&context](const std::string& description) {
        detail::LogGuardedFailure(detail::GuardContext(context), description);
    });
}

}  // namespace quillon::platform
