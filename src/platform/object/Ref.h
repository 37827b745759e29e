/*
 * A handle pairs a typed pointer with the object's counted control block. Get checks the block's
 * Target before it hands out the pointer, so a stale pointer may be stored but is not returned.
 * Each non-empty handle owns one reference to the block, never to the object.
 */
#pragma once

#include <type_traits>

#include "platform/object/Object.h"

namespace quillon::platform {

// A weak handle to an engine object (or an interface it implements). Reads empty once the
// object has been destroyed; never dangles. Copying is a non-atomic count bump.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT(implicit)
    Ref(T* ptr) { Assign(ptr); }  // NOLINT(implicit)
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT(implicit)
        // Goes through Get, so a handle to a destroyed object converts to an empty one.
        Assign(other.Get());
    }
    Ref(const Ref& other) : control_(other.control_), ptr_(other.ptr_) {
        if (control_) control_->AddRef();
    }
    Ref(Ref&& other) noexcept : control_(other.control_), ptr_(other.ptr_) {
        other.control_ = nullptr;
        other.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            if (other.control_) other.control_->AddRef();
            Drop();
            control_ = other.control_;
            ptr_ = other.ptr_;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        // Without this check a self-move would release the reference and leave the handle empty.
        if (this != &other) {
            Drop();
            control_ = other.control_;
            ptr_ = other.ptr_;
            other.control_ = nullptr;
            other.ptr_ = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* ptr) {
        // Releasing first is fine even for the same pointer: a live object holds its own reference
        // to the block.
        Drop();
        Assign(ptr);
        return *this;
    }
    ~Ref() { Drop(); }

    T* Get() const { return control_ && control_->Target ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() {
        Drop();
        control_ = nullptr;
        ptr_ = nullptr;
    }

    // Compares what the handles read now, so handles to two different destroyed objects are equal,
    // and both equal null.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    void Assign(T* ptr) {
        control_ = nullptr;
        ptr_ = nullptr;
        if (!ptr) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, T>) {
            obj = ptr;
        } else {
            // An interface type need not derive from Object, so the Object part is looked up at
            // run time.
            obj = dynamic_cast<const Object*>(ptr);
        }
        // An object whose handles were already detached gives an empty handle.
        if (!obj || !obj->Control() || !obj->Control()->Target) return;
        control_ = obj->Control();
        control_->AddRef();
        ptr_ = ptr;
    }
    // Leaves the fields as they are; callers overwrite them at once, or the reference would be
    // released twice.
    void Drop() {
        if (control_) control_->Release();
    }

    ObjectControl* control_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace quillon::platform
