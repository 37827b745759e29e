/*
 * Decides whether a canvas needs another layout pass by comparing its present inputs with a
 * snapshot. Seen takes the snapshot after a pass: it clears the dirty flag, stores the screen and
 * canvas values, and has Collect record a key of floats for the components that count. Changed
 * works the same values out again and stops at the first difference. It looks only at recorded
 * sources, so a component added or enabled later is noticed through MarkDirty alone.
 */
#include "platform/ui/layout/LayoutWatch.h"

#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiKinds.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/layout/ContentSizeFitter.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/LayoutGroup.h"

namespace quillon::platform {

namespace {
// Kinds recorded wherever they are enabled. Graphics are left out because they count only where a
// group or fitter reads them.
constexpr std::uint32_t SETTINGS_KINDS = UI_KIND_LAYOUT_GROUP | UI_KIND_LAYOUT_ELEMENT | UI_KIND_FITTER;

float F(bool b) { return b ? 1.0f : 0.0f; }
template <class E>
float F(E e) {
    return static_cast<float>(static_cast<int>(e));
}
}  // namespace

LayoutWatch::Key LayoutWatch::KeyOf(const Behaviour& b, std::uint32_t kind) {
    // Slots a kind does not use stay zero, so whole keys can be compared.
    Key k{};
    if (kind & UI_KIND_LAYOUT_GROUP) {
        const auto& g = static_cast<const LayoutGroup&>(b);
        // Slots 0 to 4 are common to the groups. The slots from 5 on mean different things for
        // line and grid groups, which cannot clash because a key is compared only with an earlier
        // key of the same component. A new group setting that affects layout needs a slot here, or
        // edits to it go unnoticed.
        k = {g.Padding.Left, g.Padding.Right, g.Padding.Top, g.Padding.Bottom, F(g.ChildAlignment)};
        if (const auto* line = dynamic_cast<const HorizontalOrVerticalLayoutGroup*>(&g)) {
            k[5] = line->Spacing;
            k[6] = F(line->ChildForceExpandWidth);
            k[7] = F(line->ChildForceExpandHeight);
            k[8] = F(line->ChildControlWidth);
            k[9] = F(line->ChildControlHeight);
            k[10] = F(line->ReverseArrangement);
        } else if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&g)) {
            k[5] = grid->CellSize.x;
            k[6] = grid->CellSize.y;
            k[7] = grid->Spacing.x;
            k[8] = grid->Spacing.y;
            k[9] = F(grid->StartCorner);
            k[10] = F(grid->StartAxis);
            k[11] = F(grid->Constraint);
            k[12] = static_cast<float>(grid->ConstraintCount);
        }
    } else if (kind & UI_KIND_LAYOUT_ELEMENT) {
        const auto& e = static_cast<const LayoutElement&>(b);
        k = {F(e.IgnoreLayout), e.MinWidth, e.MinHeight, e.PreferredWidth, e.PreferredHeight, e.FlexibleWidth,
             e.FlexibleHeight};
    } else if (kind & UI_KIND_FITTER) {
        const auto& f = static_cast<const ContentSizeFitter&>(b);
        k = {F(f.HorizontalFit), F(f.VerticalFit)};
    } else if (kind & UI_KIND_GRAPHIC) {
        // Keeps the measured size rather than the fields behind it, so an edit that leaves the
        // size alone asks for no new pass.
        const Vector2 size = static_cast<const Graphic&>(b).PreferredSize();
        k = {size.x, size.y};
    }
    return k;
}

std::uint64_t LayoutWatch::Placement(const Canvas& canvas) {
    // A screen-space root is placed over the screen against its parents' scale; a world-space one
    // stays where its transform is, which layout never reads.
    const Transform* t = canvas.GetTransform();
    // The constant 0 for world space compares equal each time, so moving such a canvas causes no
    // layout.
    return t && canvas.Mode != RenderMode::WorldSpace ? t->WorldVersion() : 0;
}

bool LayoutWatch::Changed(const Canvas& canvas) const {
    if (dirty_) return true;
    if (Screen::Width() != width_ || Screen::Height() != height_) return true;
    if (canvas.ScaleFactor() != scale_ || static_cast<int>(canvas.Mode) != mode_) return true;
    if (Placement(canvas) != placement_) return true;
    // The costliest test comes last, since it rebuilds a key for each source and may measure
    // graphics.
    for (const Source& s : sources_) {
        const Behaviour* b = s.Item.Get();
        // A source that is gone counts as a change.
        if (!b || KeyOf(*b, s.Kind) != s.Value) return true;
    }
    return false;
}

// `readByParent` reaches one level down. A label directly under a row group is recorded, but an
// icon under that label only if the label has a group too or the icon has a fitter.
void LayoutWatch::Collect(const GameObject& go, bool readByParent) {
    bool groupHere = false;
    bool fitterHere = false;
    for (auto& c : go.Components()) {
        const std::uint32_t kind = UiKindOf(*c);
        if (!(kind & SETTINGS_KINDS)) continue;
        auto* b = static_cast<Behaviour*>(c.get());
        // Disabled components are not recorded, and a disabled group does not make its children's
        // graphics count.
        if (!b->Enabled()) continue;
        groupHere = groupHere || (kind & UI_KIND_LAYOUT_GROUP);
        fitterHere = fitterHere || (kind & UI_KIND_FITTER);
        sources_.push_back(Source{Ref<Behaviour>(b), kind, KeyOf(*b, kind)});
    }
    // Groups read their children's preferred sizes, fitters their own object's.
    if (readByParent || fitterHere) {
        for (auto& c : go.Components()) {
            const std::uint32_t kind = UiKindOf(*c);
            if (!(kind & UI_KIND_GRAPHIC)) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            if (b->Enabled()) sources_.push_back(Source{Ref<Behaviour>(b), UI_KIND_GRAPHIC, KeyOf(*b, UI_KIND_GRAPHIC)});
        }
    }
    for (std::size_t i = 0; i < go.Children().size(); ++i) {
        const GameObject& child = *go.Children()[i];
        // An inactive child is left out with everything below it.
        if (child.ActiveSelf()) Collect(child, groupHere);
    }
}

void LayoutWatch::Seen(const Canvas& canvas) {
    dirty_ = false;
    width_ = Screen::Width();
    height_ = Screen::Height();
    scale_ = canvas.ScaleFactor();
    mode_ = static_cast<int>(canvas.Mode);
    placement_ = Placement(canvas);
    sources_.clear();
    // Nothing above the root reads its graphic, hence false.
    if (const GameObject* root = canvas.GetGameObject()) Collect(*root, false);
}

}  // namespace quillon::platform
