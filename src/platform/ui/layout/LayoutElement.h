#pragma once

#include "platform/object/Behaviour.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Overrides the sizes a layout group reads for this element. A negative value means "not set"
// (the element's own content decides). With IgnoreLayout the groups above leave it alone.
class LayoutElement final : public Behaviour {
    QUILLON_COMPONENT(LayoutElement)

public:
    static void Reflect(Reflection<LayoutElement>& r);
    LayoutElement() = default;
    LayoutElement(const LayoutElement& other) = default;

    bool IgnoreLayout = false;
    float MinWidth = -1.0f;
    float MinHeight = -1.0f;
    float PreferredWidth = -1.0f;
    float PreferredHeight = -1.0f;
    float FlexibleWidth = -1.0f;
    float FlexibleHeight = -1.0f;
};

}  // namespace quillon::platform
