#include "platform/ui/controls/SelectableNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/controls/Selectable.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/layout/RectTransform.h"

namespace quillon::platform {

namespace {

UiSystem* Ui() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindService<UiSystem>() : nullptr;
}

bool Candidate(const Selectable& s) {
    return s.IsActiveAndEnabled() && s.IsInteractable() && s.Navigation != Selectable::NavigationMode::None;
}

// The reach of one control; its Control stays null when the pointer could not press it.
SelectableNavigation::Reach Probe(UiSystem& ui, Selectable& s, std::vector<RaycastResult>& hits) {
    SelectableNavigation::Reach reach;
    const RectTransform* rt = RectTransform::Of(s.GetGameObject());
    if (!rt || !Candidate(s)) return reach;
    const Rect rect = rt->ScreenRect();
    if (rect.Width <= 0.0f || rect.Height <= 0.0f) return reach;
    ui.RaycastAll(rect.Center(), hits);
    if (hits.empty()) return reach;
    // The control under its own centre: the first one with a move handler above the top hit.
    if (ExecuteEvents::GetEventHandler<IMoveHandler>(hits.front().GetGameObject()) != s.GetGameObject()) return reach;
    reach.Control = &s;
    reach.ScreenRect = rect;
    reach.SortingOrder = hits.front().SortingOrder;
    return reach;
}

// Rows from the top (a row takes what starts above the bottom of its first control), each row
// left to right.
void ReadingOrder(std::vector<SelectableNavigation::Reach>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.ScreenRect.YMax() > b.ScreenRect.YMax();
    });
    auto rowStart = list.begin();
    while (rowStart != list.end()) {
        const float bottom = rowStart->ScreenRect.YMin();
        auto rowEnd = std::find_if(rowStart + 1, list.end(),
                                   [bottom](const auto& r) { return r.ScreenRect.Center().y < bottom; });
        std::stable_sort(rowStart, rowEnd, [](const auto& a, const auto& b) {
            return a.ScreenRect.XMin() < b.ScreenRect.XMin();
        });
        rowStart = rowEnd;
    }
}

}  // namespace

std::vector<SelectableNavigation::Reach> SelectableNavigation::Reachable() {
    std::vector<Reach> out;
    UiSystem* ui = Ui();
    if (!ui) return out;
    ui->UpdateLayout();
    std::vector<RaycastResult> hits;
    for (Selectable* s : ui->Selectables()) {
        Reach reach = Probe(*ui, *s, hits);
        if (reach.Control) out.push_back(reach);
    }
    ReadingOrder(out);
    return out;
}

bool SelectableNavigation::IsReachable(const Selectable& control) {
    UiSystem* ui = Ui();
    if (!ui) return false;
    std::vector<RaycastResult> hits;
    return Probe(*ui, const_cast<Selectable&>(control), hits).Control != nullptr;
}

Selectable* SelectableNavigation::First() {
    const std::vector<Reach> all = Reachable();
    const Reach* best = nullptr;
    for (const Reach& r : all) {
        if (!best || r.SortingOrder > best->SortingOrder) best = &r;
    }
    return best ? best->Control : nullptr;
}

Selectable* SelectableNavigation::Next(const Selectable* from, bool backwards) {
    const std::vector<Reach> all = Reachable();
    if (all.empty()) return nullptr;
    auto at = std::find_if(all.begin(), all.end(), [from](const Reach& r) { return r.Control == from; });
    if (at == all.end()) return backwards ? all.back().Control : First();
    const std::size_t i = static_cast<std::size_t>(at - all.begin());
    const std::size_t n = all.size();
    return all[backwards ? (i + n - 1) % n : (i + 1) % n].Control;
}

Selectable* SelectableNavigation::InDirection(const Selectable& from, Vector2 direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const RectTransform* rt = RectTransform::Of(from.GetGameObject());
    if (length <= 0.0f || !rt) return nullptr;
    const Vector2 dir = direction / length;
    const Rect rect = rt->ScreenRect();
    // From the edge the move leaves by: the control ahead with the least distance along the move
    // plus twice the distance across it (so a row's next control beats a nearer diagonal one).
    const Vector2 origin = rect.Center() + Vector2(dir.x * rect.Width * 0.5f, dir.y * rect.Height * 0.5f);
    Selectable* best = nullptr;
    float bestCost = 0.0f;
    for (const Reach& r : Reachable()) {
        if (r.Control == &from) continue;
        const Vector2 to = r.ScreenRect.Center() - origin;
        const float ahead = to.x * dir.x + to.y * dir.y;
        if (ahead <= 0.0f) continue;
        const float across = std::abs(to.x * dir.y - to.y * dir.x);
        const float cost = ahead + 2.0f * across;
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = r.Control;
        }
    }
    return best;
}

}  // namespace quillon::platform
