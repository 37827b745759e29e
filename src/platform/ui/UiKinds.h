#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace quillon::platform {

// What a component is to the UI passes, worked out once per component type (the passes run every
// frame over every element, where a dynamic_cast per component per call adds up).
enum UiKind : std::uint32_t {
    UI_KIND_NONE = 0,
    UI_KIND_RECT = 1u << 0,
    UI_KIND_CANVAS = 1u << 1,
    UI_KIND_CANVAS_GROUP = 1u << 2,
    UI_KIND_GRAPHIC = 1u << 3,
    UI_KIND_LAYOUT_GROUP = 1u << 4,
    UI_KIND_LAYOUT_ELEMENT = 1u << 5,
    UI_KIND_FITTER = 1u << 6,
    UI_KIND_MASK = 1u << 7,
    UI_KIND_RECT_MASK = 1u << 8,
    UI_KIND_RAYCASTER = 1u << 9,
    UI_KIND_SCALER = 1u << 10,
};

std::uint32_t UiKindOf(const Component& c);

// `c` cast to T when it is of the kind, else null.
template <class T>
T* UiCast(const std::unique_ptr<Component>& c, UiKind kind) {
    return (UiKindOf(*c) & kind) ? static_cast<T*>(c.get()) : nullptr;
}

// The first component of `go` of a kind, cast to T (T must be the kind's type or its base).
template <class T>
T* FindUi(const GameObject& go, UiKind kind) {
    for (auto& c : go.Components()) {
        if (UiKindOf(*c) & kind) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace quillon::platform
