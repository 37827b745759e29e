#pragma once

#include "platform/object/Behaviour.h"

namespace quillon::platform {

template <class T>
class Reflection;

// Sizes its own rectangle to what its content needs (the minimum or the preferred size).
class ContentSizeFitter final : public Behaviour {
    QUILLON_COMPONENT(ContentSizeFitter)

public:
    static void Reflect(Reflection<ContentSizeFitter>& r);
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() = default;
    ContentSizeFitter(const ContentSizeFitter& other) = default;

    FitMode HorizontalFit = FitMode::Unconstrained;
    FitMode VerticalFit = FitMode::Unconstrained;

    void SetLayout(int axis);
};

}  // namespace quillon::platform
