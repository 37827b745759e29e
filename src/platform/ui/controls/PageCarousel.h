#pragma once

#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/events/EventHandlers.h"
#include "platform/ui/events/UiEvent.h"

namespace quillon::platform {

template <class T>
class Reflection;

class RectTransform;

// A row of full-width pages that snaps to one page at a time. The pages are the children of
// Content in sibling order; each is sized to the carousel's own rectangle and laid side by side.
//
// Events: OnPageSelected(page) when a page becomes the selected one (at Start for the starting
// page, at once on GoToPage, and during a swipe when another page comes nearest the centre);
// OnPageCentered(previous, page) when the carousel comes to rest on a page other than the one it
// last rested on (previous is -1 the first time). A swipe (dragged through the event system) snaps
// to the nearest page, or to the next page in the swipe's direction once it is dragged further
// than SwipeThreshold. Moves take TransitionSeconds of unscaled time, so they run while paused.
class PageCarousel final : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    QUILLON_COMPONENT(PageCarousel)

public:
    static void Reflect(Reflection<PageCarousel>& r);
    PageCarousel() = default;
    PageCarousel(const PageCarousel& other);

    Ref<RectTransform> Content;
    // The page shown first (used when the carousel starts).
    int StartingPage = 0;
    float TransitionSeconds = 0.25f;
    // Canvas units a swipe must travel to move on to the next page.
    float SwipeThreshold = 100.0f;

    UiEvent<int> OnPageSelected;
    UiEvent<int, int> OnPageCentered;

    int PageCount() const;
    // The selected page; -1 before the carousel has started (or while it has no pages).
    int CurrentPage() const { return current_; }
    // The page it last came to rest on; -1 before the first.
    int CenteredPage() const { return centered_; }
    bool IsMoving() const { return moving_; }
    bool IsDragging() const { return dragging_; }
    // Scroll distance from the first page, in canvas units.
    float ScrollPosition() const { return scroll_; }
    float PageWidth() const;

    // Moves to a page (clamped to the pages there are). Before Start it sets the starting page.
    void GoToPage(int index);
    void GoToScreen(int index) { GoToPage(index); }
    void NextPage() { GoToPage(current_ + 1); }
    void PreviousPage() { GoToPage(current_ - 1); }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void LayoutPages();
    void ApplyScroll();
    void MoveTo(int page);
    void Settle();
    void Select(int page);
    float PixelsPerUnit() const;

    bool started_ = false;
    int pendingStart_ = -1;
    int current_ = -1;
    int centered_ = -1;
    float scroll_ = 0.0f;
    bool moving_ = false;
    float moveFrom_ = 0.0f;
    float moveTo_ = 0.0f;
    float moveElapsed_ = 0.0f;
    bool dragging_ = false;
    float dragStartScroll_ = 0.0f;
    float dragStartPointer_ = 0.0f;
    int dragStartPage_ = 0;
};

}  // namespace quillon::platform
