#pragma once

#include "platform/object/Behaviour.h"

namespace quillon::platform {

template <class T>
class Reflection;

class GameObject;

// Fades and gates a subtree: its alpha multiplies the alpha of everything below; with
// Interactable false the controls below take no input; with BlocksRaycasts false the graphics
// below catch no pointer hits (the pointer goes through to what lies under them). A group that
// ignores parent groups (or a canvas that overrides sorting) ends the effect of the groups above.
class CanvasGroup final : public Behaviour {
    QUILLON_COMPONENT(CanvasGroup)

public:
    static void Reflect(Reflection<CanvasGroup>& r);
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // The combined effect of the enabled groups on `go` and above it.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace quillon::platform
