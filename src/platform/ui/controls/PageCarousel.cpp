/*
 * Shows one page at a time by sliding Content left by scroll_, the distance from the first page.
 * GoToPage and the end of a drag call Select, which reports the page at once, then MoveTo, which
 * starts an eased move. LateUpdate advances that move until Settle puts the row exactly in place
 * and reports the page as centred. While dragging_ is set, OnDrag drives scroll_ and LateUpdate
 * leaves it alone. Before Start, GoToPage only stores the wanted page and drags are ignored.
 */
#include "platform/ui/controls/PageCarousel.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/Transform.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// Copies the references and settings only. The scroll state and both events begin at their
// defaults, so a copy goes through Start like a new carousel.
PageCarousel::PageCarousel(const PageCarousel& other)
    : Behaviour(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      Content(other.Content),
      StartingPage(other.StartingPage),
      TransitionSeconds(other.TransitionSeconds),
      SwipeThreshold(other.SwipeThreshold) {}

void PageCarousel::OnCloned(const CloneMap& map) { Content = map.Remap(Content.Get()); }

int PageCarousel::PageCount() const {
    const RectTransform* content = Content.Get();
    // Counts each child of Content, including one without a RectTransform, so page indices match
    // sibling indices.
    return content ? static_cast<int>(content->GetGameObject()->Children().size()) : 0;
}

float PageCarousel::PageWidth() const {
    const RectTransform* own = RectTransform::Of(this);
    return own ? own->GetRect().Width : 0.0f;
}

float PageCarousel::PixelsPerUnit() const {
    const Transform* t = GetTransform();
    const float s = t ? t->LossyScale().x : 1.0f;
    // Drags divide by this scale, so one close to zero is replaced by 1.
    return std::fabs(s) > 1e-6f ? s : 1.0f;
}

// Runs every frame, to follow resizing and added or removed pages. Each value is compared before
// it is set, so a row already in place is not written to again.
void PageCarousel::LayoutPages() {
    RectTransform* content = Content.Get();
    if (!content) return;
    const float width = PageWidth();
    const auto& pages = content->GetGameObject()->Children();
    const float total = width * static_cast<float>(pages.size());
    // Anchored to the left edge and stretched over the full height: the size delta is then the
    // real width in x, and 0 in y means as tall as the parent.
    if (content->AnchorMin() != Vector2(0.0f, 0.0f) || content->AnchorMax() != Vector2(0.0f, 1.0f))
        content->SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
    if (content->Pivot() != Vector2(0.0f, 0.5f)) content->SetPivot(Vector2(0.0f, 0.5f));
    if (content->SizeDelta() != Vector2(total, 0.0f)) content->SetSizeDelta(Vector2(total, 0.0f));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        RectTransform* page = pages[i]->GetComponent<RectTransform>();
        // The skipped child still keeps its index, which leaves a gap one page wide.
        if (!page) continue;
        if (page->AnchorMin() != Vector2(0.0f, 0.0f) || page->AnchorMax() != Vector2(0.0f, 1.0f))
            page->SetAnchors(Vector2(0.0f, 0.0f), Vector2(0.0f, 1.0f));
        if (page->Pivot() != Vector2(0.5f, 0.5f)) page->SetPivot(Vector2(0.5f, 0.5f));
        if (page->SizeDelta() != Vector2(width, 0.0f)) page->SetSizeDelta(Vector2(width, 0.0f));
        // The pivot is the page's centre, hence the half: with a width of 800, page 1 sits at
        // 1200.
        const Vector2 at((static_cast<float>(i) + 0.5f) * width, 0.0f);
        if (page->AnchoredPosition() != at) page->SetAnchoredPosition(at);
    }
}

void PageCarousel::ApplyScroll() {
    RectTransform* content = Content.Get();
    if (!content) return;
    const Vector2 at(-scroll_, 0.0f);
    if (content->AnchoredPosition() != at) content->SetAnchoredPosition(at);
}

void PageCarousel::Select(int page) {
    if (page == current_) return;
    // Stored before the event, so listeners reading CurrentPage see the new page.
    current_ = page;
    OnPageSelected.Invoke(page);
}

void PageCarousel::Settle() {
    moving_ = false;
    scroll_ = moveTo_;
    ApplyScroll();
    // Coming back to the page it last rested on, as after a short drag, raises nothing.
    if (centered_ != current_ && current_ >= 0) {
        const int previous = centered_;
        centered_ = current_;
        OnPageCentered.Invoke(previous, current_);
    }
}

void PageCarousel::MoveTo(int page) {
    moveFrom_ = scroll_;
    moveTo_ = static_cast<float>(page) * PageWidth();
    moveElapsed_ = 0.0f;
    moving_ = true;
    // With no transition time, or almost no distance to cover, the move ends inside this call, and
    // OnPageCentered may be raised before GoToPage returns.
    if (TransitionSeconds <= 0.0f || std::fabs(moveTo_ - moveFrom_) < 0.01f) Settle();
}

void PageCarousel::Start() {
    started_ = true;
    LayoutPages();
    const int count = PageCount();
    if (count == 0) {
        if (!Content) Log::Warning("PageCarousel on '" + Name() + "' has no content");
        return;
    }
    // A page asked for before Start wins over StartingPage. Either is clamped, so 7 with three
    // pages starts on page 2.
    const int wanted = pendingStart_ >= 0 ? pendingStart_ : StartingPage;
    const int start = std::clamp(wanted, 0, count - 1);
    scroll_ = static_cast<float>(start) * PageWidth();
    // Settle copies moveTo_ into scroll_, so it must hold the starting offset first.
    moveTo_ = scroll_;
    ApplyScroll();
    Select(start);
    Settle();
}

void PageCarousel::GoToPage(int index) {
    if (!started_) {
        pendingStart_ = index;
        StartingPage = index;
        return;
    }
    const int count = PageCount();
    if (count == 0) return;
    if (index < 0 || index >= count) {
        Log::Warning("PageCarousel on '" + Name() + "': page " + std::to_string(index) + " is not there (" +
                     std::to_string(count) + " pages)");
        index = std::clamp(index, 0, count - 1);
    }
    // A call from code takes over from a drag in progress; later drag events are ignored until a
    // new drag begins.
    dragging_ = false;
    LayoutPages();
    Select(index);
    MoveTo(index);
}

void PageCarousel::LateUpdate() {
    LayoutPages();
    if (moving_ && !dragging_) {
        moveElapsed_ += Time::UnscaledDeltaTime();
        // The target follows page width changes (a resized window).
        moveTo_ = static_cast<float>(std::max(current_, 0)) * PageWidth();
        const float t = TransitionSeconds > 0.0f ? std::clamp(moveElapsed_ / TransitionSeconds, 0.0f, 1.0f) : 1.0f;
        // Cubic ease-out, fast at first and slow at the end: at half the time, 1 - 0.5 * 0.5 * 0.5
        // = 0.875 of the way is covered.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        scroll_ = moveFrom_ + (moveTo_ - moveFrom_) * eased;
        if (t >= 1.0f) {
            Settle();
        } else {
            ApplyScroll();
        }
    } else if (!dragging_ && current_ >= 0) {
        // At rest the offset is worked out again from the page, so a change of width keeps the
        // same page in view.
        scroll_ = static_cast<float>(current_) * PageWidth();
        ApplyScroll();
    }
}

void PageCarousel::OnBeginDrag(PointerEventData& eventData) {
    if (!started_ || PageCount() == 0 || eventData.Button != PointerEventData::InputButton::Left) return;
    dragging_ = true;
    moving_ = false;
    dragStartScroll_ = scroll_;
    // The drag began at the press, a little before this event.
    dragStartPointer_ = eventData.PressPosition.x;
    // Kept for OnEndDrag, because current_ can change while the pointer moves.
    dragStartPage_ = std::max(current_, 0);
}

void PageCarousel::OnDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    const float width = PageWidth();
    const int count = PageCount();
    if (count == 0 || width <= 0.0f) return;
    // Pointer travel is in screen pixels and scroll_ in canvas units: at a scale of 2, 100 pixels
    // to the left add 50 to scroll_. The clamp below stops the row at the first and last page.
    const float moved = (eventData.Position.x - dragStartPointer_) / PixelsPerUnit();
    scroll_ = std::clamp(dragStartScroll_ - moved, 0.0f, width * static_cast<float>(count - 1));
    ApplyScroll();
    const int nearest = std::clamp(static_cast<int>(std::lround(scroll_ / width)), 0, count - 1);
    Select(nearest);
}

void PageCarousel::OnEndDrag(PointerEventData& eventData) {
    if (!dragging_) return;
    // Applies the release position first, so the choice below uses the final offset.
    OnDrag(eventData);
    dragging_ = false;
    const float width = PageWidth();
    const int count = PageCount();
    if (count == 0 || width <= 0.0f) return;
    int target = std::clamp(static_cast<int>(std::lround(scroll_ / width)), 0, count - 1);
    const float travelled = (eventData.Position.x - dragStartPointer_) / PixelsPerUnit();
    // Lets a short swipe turn the page. With a width of 800 and a threshold of 100, 150 units to
    // the left from page 0 still rounds to page 0, but the swipe is long enough, so the target
    // becomes 1.
    if (target == dragStartPage_ && std::fabs(travelled) >= SwipeThreshold) {
        // Dragging left (negative) shows the next page.
        target = std::clamp(dragStartPage_ + (travelled < 0.0f ? 1 : -1), 0, count - 1);
    }
    Select(target);
    // Needed even when the page has not changed, to slide the row back from where it was let go.
    MoveTo(target);
}

void PageCarousel::OnDisable() {
    // A hidden carousel gets no end of the drag: drop it, so it settles on its page once shown.
    dragging_ = false;
}

void PageCarousel::Reflect(Reflection<PageCarousel>& r) {
    r.Field("Content", &PageCarousel::Content)
        .Field("StartingPage", &PageCarousel::StartingPage)
        .Field("TransitionSeconds", &PageCarousel::TransitionSeconds)
        .Field("SwipeThreshold", &PageCarousel::SwipeThreshold)
        .Field("OnPageSelected", &PageCarousel::OnPageSelected)
        .Field("OnPageCentered", &PageCarousel::OnPageCentered)
        .Method("GoToPage", &PageCarousel::GoToPage)
        .Method("NextPage", &PageCarousel::NextPage)
        .Method("PreviousPage", &PageCarousel::PreviousPage);
}

}  // namespace quillon::platform
