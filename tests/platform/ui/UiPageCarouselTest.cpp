/*
 * Checks a carousel that shows one full-screen page at a time and is moved by calls or by swipes.
 * Build makes the object tree and hooks the listeners up, and the first stepped frame starts the
 * carousel. From then on each test moves it, steps time and compares the recorded events in order.
 * A page is "selected" as soon as it becomes the target and "centred" once the movement has come
 * to rest on it, so the tests look at both moments. Take also empties the record, so each
 * comparison covers only what happened since the last one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiTestSupport.h"
#include "platform/loop/Time.h"
#include "platform/ui/controls/PageCarousel.h"
#include "platform/ui/events/PointerInput.h"
#include "support/CallRecorder.h"

using namespace quillon::platform;
using quillon::testing::UiFixture;

namespace {

class UiPageCarouselTest : public UiFixture {
protected:
    // A full-screen carousel of `pages` pages, each with a button in its middle. Not started yet.
    PageCarousel* Build(int pages, int startingPage) {
        MakeEventSystem();
        GameObject* canvas = MakeCanvas("Canvas");
        Image* back = MakeImage(canvas, "Carousel", {0, 0}, {0, 0});
        back->GetRectTransform()->StretchToParent();
        auto* carousel = back->GetGameObject()->AddComponent<PageCarousel>();
        // Set before any frame is stepped, because the carousel reads it when it starts.
        carousel->StartingPage = startingPage;
        GameObject* content = CreateUiObject("Content", back->GetGameObject());
        carousel->Content = content->GetComponent<RectTransform>();
        for (int i = 0; i < pages; ++i) {
            // All pages are made at the same spot and 10 px wide. Spreading them out is left to
            // the carousel, which is why a tap at the centre later reaches just the current page's
            // button.
            Image* page = MakeImage(content, "Page" + std::to_string(i), {0, 0}, {10, 10});
            Button* button = MakeButton(page->GetGameObject(), "Go" + std::to_string(i), {0, 0});
            // The index is captured by value; a reference to the loop variable would be dead by
            // the time of the click.
            button->OnClick.AddListener([this, i] { clicked_.push_back(i); });
        }
        carousel->OnPageSelected.AddListener([this](int page) { events_.Note("selected " + std::to_string(page)); });
        carousel->OnPageCentered.AddListener([this](int previous, int page) {
            events_.Note("centred " + std::to_string(previous) + "->" + std::to_string(page));
        });
        return carousel;
    }

    quillon::testing::Calls Take() { return events_.Take(); }

    void Swipe(float dx, int frames = 1) {
        PointerInput& input = PointerInput::Current();
        input.PointerDown(0, Centre(Vector2(0, 200)));
        for (int f = 1; f <= frames; ++f) {
            // The cast to float comes before the division, as whole numbers would give 0 for every
            // step but the last. Swipe(900, 3) moves the finger to 300, 600 and 900 px with a
            // frame after each, so the carousel sees a drag and not a jump.
            input.PointerMove(0, Centre(Vector2(dx * static_cast<float>(f) / static_cast<float>(frames), 200)));
            StepFrames(1);
        }
        input.PointerUp(0, Centre(Vector2(dx, 200)));
        StepFrames(1);
    }

    quillon::testing::CallRecorder events_;
    std::vector<int> clicked_;
};

TEST_F(UiPageCarouselTest, StartsOnTheStartingPageWithBothEvents) {
    PageCarousel* carousel = Build(4, 2);
    // Nothing is current before the start, and the same -1 is then reported as the previous page
    // of the first centring.
    EXPECT_EQ(carousel->CurrentPage(), -1);
    StepFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 2", "centred -1->2"}));
    EXPECT_EQ(carousel->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(carousel->PageWidth(), 1280.0f);
    // The content moves left as the page number grows: page 2 is at -2 x 1280 = -2560.
    EXPECT_FLOAT_EQ(carousel->Content->AnchoredPosition().x, -2 * 1280.0f);
    // The page on screen is the one whose button gets the tap.
    PointerInput::Current().PointerDown(0, Centre());
    PointerInput::Current().PointerUp(0, Centre());
    StepFrames(1);
    EXPECT_EQ(clicked_, (std::vector<int>{2}));
}

TEST_F(UiPageCarouselTest, GoToBeforeStartSetsTheStartingPageAndOutOfRangeIsClamped) {
    PageCarousel* carousel = Build(3, 0);
    carousel->GoToPage(1);
    StepFrames(1);
    // Page 0 is not mentioned at all: the early call replaces the starting page and does not move
    // away from it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 1", "centred -1->1"}));

    carousel->GoToScreen(7);
    // With 3 pages the last index is 2, so 7 is logged and then cut to 2.
    EXPECT_TRUE(Logs().Contains("page 7 is not there (3 pages)"));
    EXPECT_EQ(carousel->CurrentPage(), 2);
}

TEST_F(UiPageCarouselTest, GoToSelectsAtOnceAndCentresWhenTheMoveEnds) {
    PageCarousel* carousel = Build(4, 0);
    StepFrames(1);
    Take();
    Time::SetTimeScale(0.0f);  // a paused game still moves its menus

    carousel->GoToPage(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 3"}));
    StepFrames(5);
    EXPECT_TRUE(carousel->IsMoving());
    // After 5 frames the content must be strictly between page 0 at x = 0 and page 3 at x = -3840,
    // which rules out both a jump and a standstill.
    EXPECT_LT(carousel->Content->AnchoredPosition().x, 0.0f);
    EXPECT_GT(carousel->Content->AnchoredPosition().x, -3 * 1280.0f);
    EXPECT_TRUE(Take().empty()) << "not centred before the move ends";
    StepSeconds(0.3);
    // Pages 1 and 2 slide past without a "selected" of their own. That differs from a drag, which
    // selects the pages it passes.
    EXPECT_EQ(Take(), (std::vector<std::string>{"centred 0->3"}));
    EXPECT_FLOAT_EQ(carousel->Content->AnchoredPosition().x, -3 * 1280.0f);

    carousel->GoToPage(3);  // where it already is
    StepSeconds(0.3);
    EXPECT_TRUE(Take().empty());

    // A new target mid-move: the last one wins and only it is centred.
    carousel->GoToPage(1);
    StepFrames(3);
    carousel->GoToPage(0);
    StepSeconds(0.5);
    // The previous page is 3, the last one centred, and not 1, which was selected but never
    // reached.
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 1", "selected 0", "centred 3->0"}));
    // The time scale is static and outlives the carousel, so it is put back to normal here.
    Time::SetTimeScale(1.0f);
}

TEST_F(UiPageCarouselTest, SwipesSnapToTheNearestPageOrTheNextOnePastTheThreshold) {
    PageCarousel* carousel = Build(3, 1);
    StepFrames(1);
    Take();

    // Both 60 and 150 px are far below half a page (640 px), so the nearest page is still page 1
    // in each case. Only the swipe threshold, somewhere between the two, makes the longer one go
    // on to page 2.
    Swipe(-60);  // short of the threshold: back to page 1, nothing raised
    StepSeconds(0.3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(carousel->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(carousel->Content->AnchoredPosition().x, -1280.0f);

    Swipe(-150);  // past it, to the left: the next page
    StepSeconds(0.3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 2", "centred 1->2"}));

    Swipe(-400);  // already on the last page: stays
    StepSeconds(0.3);
    EXPECT_TRUE(Take().empty());

    // A long drag to the right passes page 1 on the way: it is selected during the drag.
    Swipe(900, 3);
    // From page 2 at -2560, a drag of 900 px brings the content to about -1660, nearer to page 1
    // at -1280 than to page 2. The swipe then settles there and does not go one further to page 0.
    EXPECT_EQ(Take(), (std::vector<std::string>{"selected 1"}));
    EXPECT_TRUE(carousel->IsMoving());
    StepSeconds(0.3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"centred 2->1"}));
    EXPECT_TRUE(clicked_.empty()) << "a swipe that starts on a button does not click it";
}

TEST_F(UiPageCarouselTest, HidingMidDragEndsTheDragSoTheCarouselSettlesWhenShownAgain) {
    PageCarousel* carousel = Build(3, 1);
    StepFrames(1);
    PointerInput& input = PointerInput::Current();
    input.PointerDown(0, Centre(Vector2(0, 200)));
    input.PointerMove(0, Centre(Vector2(-150, 200)));
    StepFrames(1);
    ASSERT_TRUE(carousel->IsDragging());
    carousel->GetGameObject()->SetActive(false);  // a tab switch while the finger is down
    // The release comes while the carousel is hidden, so hiding itself has to end the drag;
    // otherwise it would still wait for this finger when shown again.
    input.PointerUp(0, Centre(Vector2(-150, 200)));
    StepFrames(1);
    carousel->GetGameObject()->SetActive(true);
    StepSeconds(0.3);
    EXPECT_FALSE(carousel->IsDragging());
    // Compared with whatever page is current, so the test asks for a rest exactly on a page
    // without fixing which one.
    EXPECT_FLOAT_EQ(carousel->Content->AnchoredPosition().x, -1280.0f * static_cast<float>(carousel->CurrentPage()));
}

}  // namespace
