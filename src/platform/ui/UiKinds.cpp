#include "platform/ui/UiKinds.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

std::uint32_t UiKindOf(const Component& c) {
    // Component types live for the whole process and there are few of them: a flat table searched
    // from the front is quicker than hashing. Main thread only, like the UI.
    struct Entry {
        const ComponentType* Type;
        std::uint32_t Kind;
    };
    static std::vector<Entry> kinds;
    // In front of the table, a small cache indexed by the type's address: a layout pass over a
    // big screen asks for the same few dozen types thousands of times.
    static std::array<Entry, 256> recent{};
    const ComponentType* type = &c.GetType();
    Entry& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255u];
    if (slot.Type == type) return slot.Kind;
    for (const Entry& e : kinds) {
        if (e.Type == type) {
            slot = e;
            return e.Kind;
        }
    }
    std::uint32_t k = UI_KIND_NONE;
    if (dynamic_cast<const RectTransform*>(&c)) k |= UI_KIND_RECT;
    if (dynamic_cast<const Canvas*>(&c)) k |= UI_KIND_CANVAS;
    if (dynamic_cast<const CanvasGroup*>(&c)) k |= UI_KIND_CANVAS_GROUP;
    if (dynamic_cast<const Graphic*>(&c)) k |= UI_KIND_GRAPHIC;
    if (dynamic_cast<const LayoutGroup*>(&c)) k |= UI_KIND_LAYOUT_GROUP;
    if (dynamic_cast<const LayoutElement*>(&c)) k |= UI_KIND_LAYOUT_ELEMENT;
    if (dynamic_cast<const ContentSizeFitter*>(&c)) k |= UI_KIND_FITTER;
    if (dynamic_cast<const Mask*>(&c)) k |= UI_KIND_MASK;
    if (dynamic_cast<const RectMask2D*>(&c)) k |= UI_KIND_RECT_MASK;
    if (dynamic_cast<const GraphicRaycaster*>(&c)) k |= UI_KIND_RAYCASTER;
    if (dynamic_cast<const CanvasScaler*>(&c)) k |= UI_KIND_SCALER;
    kinds.push_back(Entry{type, k});
    slot = kinds.back();
    return k;
}

}  // namespace quillon::platform
