#pragma once

#include "platform/reactive/AuthoredEvent.h"

namespace quillon::platform {

// An authored event that belongs to a UI component. A copied component (a template instantiated)
// starts with no listeners: the content loader binds the copy's authored listeners to the copied
// targets, and run-time listeners belong to the original.
template <class... Args>
class UiEvent : public AuthoredEvent<Args...> {
public:
    UiEvent() = default;
    UiEvent(const UiEvent&) : AuthoredEvent<Args...>() {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;
};

}  // namespace quillon::platform
