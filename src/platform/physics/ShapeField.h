#pragma once

#include <cstdint>

#include "platform/content/ContentValue.h"

namespace quillon::platform {

// Counts the writes to every collider's shape fields (ShapeField): the physics queries re-read the
// shapes only when it moved on.
class ShapeFieldEpoch {
public:
    static std::uint64_t Value() { return value_; }
    static void Advance() { ++value_; }

private:
    inline static std::uint64_t value_ = 0;
};

// A collider's shape value (a size, radius, height, centre or axis). It reads like the value
// (`box->Size.Get().x`, `sphere->Radius * 2`, `Vector3 s = box->Size`) and every write tells the
// physics queries to look at the shapes again, so a query right after `box->Size = {2, 1, 2}` sees
// the new size.
template <class T>
class ShapeField {
public:
    ShapeField() = default;
    ShapeField(const T& value) : value_(value) {}  // NOLINT(google-explicit-constructor)
    ShapeField(const ShapeField&) = default;
    ShapeField& operator=(const ShapeField& other) { return *this = other.value_; }
    ShapeField& operator=(const T& value) {
        value_ = value;
        ShapeFieldEpoch::Advance();
        return *this;
    }
    template <class U>
    ShapeField& operator+=(const U& v) { return *this = value_ + v; }
    template <class U>
    ShapeField& operator-=(const U& v) { return *this = value_ - v; }
    template <class U>
    ShapeField& operator*=(const U& v) { return *this = value_ * v; }
    template <class U>
    ShapeField& operator/=(const U& v) { return *this = value_ / v; }

    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)
    const T& Get() const { return value_; }
    const T* operator->() const { return &value_; }

    friend bool operator==(const ShapeField& a, const ShapeField& b) { return a.value_ == b.value_; }
    friend bool operator==(const ShapeField& a, const T& b) { return a.value_ == b; }

private:
    T value_{};
};

// Content reads a shape field as its value.
template <class T>
bool ContentRead(const JsonValue& in, ShapeField<T>& field, ContentReader& reader) {
    T value = field.Get();
    if (!ContentRead(in, value, reader)) return false;
    field = value;
    return true;
}
template <class T>
void ContentRemap(ShapeField<T>&, const CloneMap&) {}

}  // namespace quillon::platform
