/*
 * Derives the size, placement and sorting order of canvases from the screen size, the scale factor
 * and the enabled canvases on the parent objects. The scaler computes a factor,
 * Canvas::ScaleFactor filters it, and both the canvas size and the root placement use that result,
 * so that together they cover the screen. Enabling and disabling tell the UI system and mark
 * layouts dirty, since either can change which canvases are roots.
 */
#include "platform/ui/UiKinds.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/app/Screen.h"
#include "platform/object/Transform.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

namespace {
// Starts at the parent, so a canvas never finds itself, and passes over disabled canvases as if
// they were not there.
const Canvas* EnabledCanvasAbove(const GameObject* go) {
    for (const GameObject* g = go ? go->Parent() : nullptr; g; g = g->Parent()) {
        const Canvas* c = FindUi<Canvas>(*g, UI_KIND_CANVAS);
        if (c && c->Enabled()) return c;
    }
    return nullptr;
}
}  // namespace

float Canvas::ScaleFactor() const {
    const GameObject* go = GetGameObject();
    const CanvasScaler* scaler = go ? FindUi<CanvasScaler>(*go, UI_KIND_SCALER) : nullptr;
    // An enabled scaler on the same object wins over scaleFactor_. The check below turns zero,
    // negative, infinite and NaN results into 1, because CanvasSize divides by the factor.
    float scale = scaler && scaler->Enabled() ? scaler->ComputeScaleFactor() : scaleFactor_;
    return scale > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

void Canvas::SetScaleFactor(float scale) {
    // Written as !(scale > 0) so that NaN, which fails the comparison, is refused too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Canvas: the scale factor must be above 0; kept " + std::to_string(scaleFactor_));
        return;
    }
    scaleFactor_ = scale;
}

bool Canvas::IsRootCanvas() const { return EnabledCanvasAbove(GetGameObject()) == nullptr; }

const Canvas* Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Canvas* c = EnabledCanvasAbove(GetGameObject()); c; c = EnabledCanvasAbove(c->GetGameObject())) root = c;
    return root;
}

int Canvas::EffectiveSortingOrder() const {
    // Without an override the nearest enabled canvas above decides, recursively: order 3 nested in
    // a root of order 5 gives 5.
    if (IsRootCanvas() || OverrideSorting) return SortingOrder;
    const Canvas* above = EnabledCanvasAbove(GetGameObject());
    return above ? above->EffectiveSortingOrder() : SortingOrder;
}

Vector2 Canvas::CanvasSize() const {
    return Vector2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

void Canvas::ApplyRootPlacement() {
    Transform* t = GetTransform();
    if (!t) return;
    const float scale = ScaleFactor();
    const Vector3 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f, 0.0f);
    Vector3 parentScale(1.0f);
    if (Transform* p = t->Parent()) parentScale = p->LossyScale();
    auto safe = [](float s) { return std::fabs(s) > 1e-6f ? s : 1.0f; };
    // Dividing out the parent's world scale leaves the factor as the canvas's own world scale:
    // factor 2 under a parent scaled 4 gives local 0.5. A parent axis near zero counts as 1 to
    // avoid dividing by zero.
    const Vector3 local(scale / safe(parentScale.x), scale / safe(parentScale.y), scale / safe(parentScale.z));
    if (t->LocalScale() != local) t->SetLocalScale(local);
    if (t->Rotation() != Quaternion(1, 0, 0, 0)) t->SetRotation(Quaternion(1, 0, 0, 0));
    if (t->Position() != centre) t->SetPosition(centre);
}

void Canvas::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Service<UiSystem>().AddCanvas(this);
    layout_.MarkDirty();
}

void Canvas::OnDisable() {
    if (Engine* engine = Engine::Current()) {
        if (UiSystem* ui = engine->FindService<UiSystem>()) ui->RemoveCanvas(this);
    }
    // Turned off on an active object, the canvases nested in it become roots of their own.
    const GameObject* go = GetGameObject();
    // If the object itself is inactive, so is everything below it, and no nested canvas takes over
    // as a root.
    if (!go || !go->ActiveInHierarchy()) return;
    go->Walk(false, [](const GameObject& g) {
        if (Canvas* c = FindUi<Canvas>(g, UI_KIND_CANVAS)) c->layout_.MarkDirty();
        return true;
    });
}

void Canvas::ForceUpdateCanvases() {
    if (Engine* engine = Engine::Current()) engine->Service<UiSystem>().UpdateLayout();
}

float CanvasScaler::ComputeScaleFactor() const {
    if (UiScaleMode == ScaleMode::ConstantPixelSize) return ScaleFactor;
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f) return 1.0f;
    // Logarithms make doubling and halving equal steps: 1600x600 against 800x600 at match 0.5
    // gives logs 1 and 0, so exp2(0.5), about 1.41. A screen side of 0 ends in 0 or NaN here,
    // which Canvas::ScaleFactor replaces with 1.
    const float logWidth = std::log2(static_cast<float>(Screen::Width()) / ReferenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(Screen::Height()) / ReferenceResolution.y);
    const float match = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

QUILLON_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
QUILLON_ENUM_NAMES(CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize)

void Canvas::Reflect(Reflection<Canvas>& r) {
    r.Field("Mode", &Canvas::Mode)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting)
        .Field("ReferencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit);
}

void CanvasScaler::Reflect(Reflection<CanvasScaler>& r) {
    r.Field("UiScaleMode", &CanvasScaler::UiScaleMode)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight);
}

void GraphicRaycaster::Reflect(Reflection<GraphicRaycaster>& r) {
    r.Field("IgnoreReversedGraphics", &GraphicRaycaster::IgnoreReversedGraphics);
}

}  // namespace quillon::platform
