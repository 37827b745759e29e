/*
 * Works out how canvas groups act on an object by walking from it up through its parents and
 * combining the enabled groups on the way. Alpha and raycasts share one walk; interaction has its
 * own because it ends under different conditions. Nothing is cached, so a changed field counts at
 * the next call, and a null object gives full alpha and allows everything.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {
// Visits the groups that act on `go`, nearest first; `visit` returns false to stop.
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
    for (const GameObject* g = go; g; g = g->Parent()) {
        bool stop = false;
        for (auto& c : g->Components()) {
            auto* group = UiCast<const CanvasGroup>(c, UI_KIND_CANVAS_GROUP);
            if (!group || !group->Enabled()) continue;
            if (!visit(*group)) return;
            // Only a flag, so that the remaining groups on this same object still count before the
            // walk ends. A disabled group never gets here, so it cannot cut off its parents.
            if (group->IgnoreParentGroups) stop = true;
        }
        const Canvas* canvas = FindUi<Canvas>(*g, UI_KIND_CANVAS);
        if (canvas && canvas->Enabled() && canvas->OverrideSorting) stop = true;
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Each factor is clamped, so an alpha above 1 cannot make up for a faded parent; 0.5
        // inside 0.5 gives 0.25.
        alpha *= std::clamp(g.Alpha, 0.0f, 1.0f);
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    // Interaction is not reset by an override-sorting canvas, only by IgnoreParentGroups.
    for (const GameObject* g = go; g && allowed; g = g->Parent()) {
        bool stop = false;
        for (auto& c : g->Components()) {
            auto* group = UiCast<const CanvasGroup>(c, UI_KIND_CANVAS_GROUP);
            if (!group || !group->Enabled()) continue;
            if (!group->Interactable) allowed = false;
            if (group->IgnoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        if (!g.BlocksRaycasts) allowed = false;
        // One group that lets rays through settles the answer, so false ends the walk early.
        return allowed;
    });
    return allowed;
}

void CanvasGroup::Reflect(Reflection<CanvasGroup>& r) {
    r.Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

}  // namespace quillon::platform
