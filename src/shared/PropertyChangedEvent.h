#pragma once

#include <cmath>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/reactive/AuthoredEvent.h"
#include "platform/text/TextFormat.h"

namespace quillon {

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class T>
concept ObjectReference = std::is_pointer_v<T> || IsSharedPtr<T>::value;

template <class U>
concept HasToString = requires(const U& object) {
    { object.ToString() } -> std::convertible_to<std::string>;
};

// Values: their own equality (NaN equals NaN). Object references: two empty ones are equal, an
// empty and a set one differ, otherwise the objects' own equality (identity when they have none).
template <class T>
bool PropertyEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else if constexpr (ObjectReference<T>) {
        if (!a || !b) return !a && !b;
        using U = std::remove_cvref_t<decltype(*a)>;
        if constexpr (std::equality_comparable<U>) {
            return *a == *b;
        } else {
            return a == b;
        }
    } else {
        return a == b;
    }
}

// The text of a value: "True"/"False", the character, numbers in the general format, text as it
// is, objects by their ToString (empty text for an empty reference).
template <class T>
std::string PropertyText(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return platform::ToString(value);
    } else if constexpr (std::same_as<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::same_as<T, short>) {
        return platform::ToString(static_cast<int>(value));
    } else if constexpr (std::same_as<T, unsigned short>) {
        return platform::ToString(static_cast<unsigned>(value));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return platform::ToString(value);
    } else if constexpr (std::convertible_to<const T&, std::string>) {
        return std::string(value);
    } else if constexpr (ObjectReference<T>) {
        if (!value) return {};
        using U = std::remove_cvref_t<decltype(*value)>;
        static_assert(HasToString<U>, "the object needs a ToString() for its text");
        return std::string(value->ToString());
    } else {
        static_assert(HasToString<T>, "the value needs a ToString() for its text");
        return std::string(value.ToString());
    }
}

}  // namespace detail

// A value holder that raises OnChanged with the new value when a different value is stored.
template <class T>
class PropertyChangedEvent {
public:
    class OnChangedEvent : public platform::AuthoredEvent<T> {};

    // Both constructors store their value through the setter, so a first value other than the
    // default raises the (still listener-less) event once.
    PropertyChangedEvent() { SetValue(T{}); }
    explicit PropertyChangedEvent(T value) { SetValue(std::move(value)); }
    PropertyChangedEvent(const PropertyChangedEvent&) = delete;
    PropertyChangedEvent& operator=(const PropertyChangedEvent&) = delete;

    const T& Value() const { return m_value; }
    void SetValue(T value) {
        if (detail::PropertyEquals(m_value, value)) return;
        m_value = std::move(value);
        m_onChanged.Invoke(m_value);
    }

    OnChangedEvent& OnChanged() { return m_onChanged; }
    void SetOnChanged(OnChangedEvent onChanged) { m_onChanged = std::move(onChanged); }

    std::string ToString() const { return detail::PropertyText(m_value); }

private:
    T m_value{};
    OnChangedEvent m_onChanged;
};

}  // namespace quillon
