/*
 * Runs a four-page carousel with its tabs, badges and a canvas-fading reactor, all built from
 * panel data assets. The group creates pages and tabs from that data when its root is activated,
 * but has no selected page until the carousel reports its starting page a frame later. From then
 * on a selection change flows from the carousel to the group, and from there to the pages' events,
 * the tabs' size and badges, and the reactor. Tests therefore step frames or seconds between an
 * action and its check, so that scrolling and tweens can finish.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/ui/controls/PageCarousel.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/RectTransform.h"
#include "ui/UiContentFixture.h"
#include "ui/badges/NotificationBadge.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/carousel/PanelGroup.h"
#include "ui/carousel/PanelShortcutButton.h"
#include "ui/carousel/TweenCanvasAlphaOnPanelSelected.h"

using namespace quillon;
using namespace quillon::platform;

namespace {

class PanelCarouselTest : public quillon::testing::UiContentFixture {
protected:
    PanelCarouselTest() : UiContentFixture("carousel") {}

    static PanelData* Data(const std::string& name) { return Resources::Load<PanelData>("Panels/" + name); }

    // A carousel over Raid, Base, Shop and Missions starting on `starting`.
    PanelGroup* MakeGroup(const std::string& starting) {
        GameObject* root = CreateUiObject("Screen");
        // Kept inactive until the fields below are assigned, since the group reads its container,
        // panels and starting panel when it wakes.
        root->SetActive(false);
        GameObject* content = CreateUiObject("Content", root);
        GameObject* tabs = CreateUiObject("Tabs", root);
        auto* carousel = root->AddComponent<PageCarousel>();
        carousel->Content = content->GetComponent<RectTransform>();
        auto* group = root->AddComponent<PanelGroup>();
        group->_scrollSnap = carousel;
        group->_panelContainer = content;
        group->_shortcutsContainer = tabs;
        group->_panels = {Data("Raid"), Data("Base"), Data("Shop"), Data("Missions")};
        group->_startingPanel = Data(starting);
        root->SetActive(true);
        return group;
    }
};

// Writes page events into one list as the object name plus "+" for selected or "-" for deselected,
// so that the order across pages can be compared. The listeners keep a pointer to the recorder, so
// it must not be moved or copied once it is watching, and must outlive the events it listens to.
struct Recorder {
    std::vector<std::string> Events;
    void Watch(Panel* panel) {
        const std::string name = panel->GetGameObject()->Name();
        panel->_onSelected.AddListener([this, name] { Events.push_back(name + "+"); });
        panel->_onDeselected.AddListener([this, name] { Events.push_back(name + "-"); });
    }
};

TEST_F(PanelCarouselTest, PagesAndTabsFollowTheirData) {
    PanelGroup* group = MakeGroup("Base");
    ASSERT_EQ(group->Panels().size(), 4u) << LogText();
    std::vector<std::string> names;
    for (Panel* panel : group->Panels()) names.push_back(panel->GetGameObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Raid", "Base", "Shop", "Missions"}));
    EXPECT_EQ(group->Panels()[2]->GetTransform()->GetSiblingIndex(), 2);

    const std::vector<PanelShortcutButton*> tabs = group->Shortcuts();
    ASSERT_EQ(tabs.size(), 3u) << "Missions has no tab";
    // Tab and page indices agree here because Missions, the one page without a tab, comes last. A
    // tabless page placed earlier would shift the tabs after it.
    EXPECT_EQ(tabs[2]->GetGameObject()->Name(), "Shop");
    EXPECT_FALSE(tabs[2]->_button->Interactable()) << "a disabled shortcut is shown but not clickable";
    EXPECT_TRUE(tabs[0]->_button->Interactable());

    // This data asset is not in the group's list, so the index lookup answers -1 and the instance
    // lookup null.
    EXPECT_EQ(group->IndexOf(Data("Elsewhere")), -1);
    EXPECT_EQ(group->InstanceOf(Data("Elsewhere")), nullptr);
    EXPECT_EQ(group->InstanceOf(Data("Shop")), group->Panels()[2]);
}

TEST_F(PanelCarouselTest, NothingIsSelectedBeforeTheCarouselReportsAndThenOnlyChangesPublish) {
    PanelGroup* group = MakeGroup("Base");
    // Watching starts before the first frame is stepped, so that the very first selection is
    // recorded as well.
    Recorder recorder;
    for (Panel* panel : group->Panels()) recorder.Watch(panel);
    EXPECT_EQ(group->SelectedPanel().Value(), nullptr);
    for (Panel* panel : group->Panels()) EXPECT_FALSE(panel->Selected());

    StepFrames(1);  // the carousel starts and reports its starting page
    EXPECT_EQ(group->SelectedPanel().Value(), group->Panels()[1]);
    EXPECT_EQ(recorder.Events, std::vector<std::string>{"Base+"}) << "the others raise nothing at the first selection";

    int published = 0;
    auto sub = group->SelectedPanel().AsObservable().Subscribe([&](Panel*) { ++published; });
    EXPECT_EQ(published, 1) << "a subscriber gets the current page";
    // Index 1 is Base, which is already selected. The 30 frames give a wrong second publication
    // time to appear.
    group->MoveToPanel(1);
    StepFrames(30);
    EXPECT_EQ(published, 1) << "selecting the selected page again publishes nothing";

    group->MoveToPanel(Data("Raid"));
    StepFrames(30);
    // The order matters: the new page raises its selected event before the old page raises its
    // deselected one, so for a moment listeners have heard of two selected pages.
    EXPECT_EQ(recorder.Events, (std::vector<std::string>{"Base+", "Raid+", "Base-"}));
    // The subscriber's lambda refers to the local counter, so the subscription is ended before
    // that counter goes out of scope.
    sub->Dispose();
}

TEST_F(PanelCarouselTest, TabsGrowRiseAndHideTheirBadgeWhileTheirPageIsSelected) {
    PanelGroup* group = MakeGroup("Base");
    StepFrames(1);
    PanelShortcutButton* raidTab = group->Shortcuts()[0];
    PanelShortcutButton* baseTab = group->Shortcuts()[1];
    NotificationBadge* raidBadge = raidTab->_notificationBadge.Get();
    ASSERT_NE(raidBadge, nullptr);
    // The tab's tween lasts 0.25 s, so after 0.3 s the width has settled: 100 * 1.5 = 150 for
    // Base, while Raid stays at 100.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(baseTab->_layoutElement->PreferredWidth, 150.0f) << "1.5 times its width after 0.25 s";
    EXPECT_FLOAT_EQ(raidTab->_layoutElement->PreferredWidth, 100.0f);
    // The rise is applied to the button's own transform, whereas the growth goes through the
    // layout element.
    EXPECT_FLOAT_EQ(RectTransform::Of(baseTab->_button.Get())->AnchoredPosition().y, 10.0f);
    EXPECT_TRUE(raidBadge->Shown()) << "the Raid page counts 3 (2 + 1) while another page is shown";

    group->MoveToPanel(0);
    StepSeconds(0.5);
    EXPECT_FALSE(raidBadge->Shown()) << "hidden while its page is selected";
    EXPECT_FLOAT_EQ(raidTab->_layoutElement->PreferredWidth, 150.0f);
    EXPECT_FLOAT_EQ(baseTab->_layoutElement->PreferredWidth, 100.0f);

    // Raid is already selected, so its own press asks for no change. The press on Base straight
    // after it must win, and leaving Raid brings its badge back.
    raidTab->_button->Press();
    group->Shortcuts()[1]->_button->Press();
    StepSeconds(0.5);
    EXPECT_EQ(group->SelectedPanel().Value(), group->Panels()[1]) << "a tab's click moves to its page";
    EXPECT_TRUE(raidBadge->Shown());
}

TEST_F(PanelCarouselTest, ReactorFadesForItsTargetPagesAndDeselectsOnEveryOtherChange) {
    PanelGroup* group = MakeGroup("Base");
    GameObject* go = GameObject::Create("Reactor");
    go->SetActive(false);
    auto* canvasGroup = go->AddComponent<CanvasGroup>();
    auto* reactor = go->AddComponent<TweenCanvasAlphaOnPanelSelected>();
    reactor->_canvasGroup = canvasGroup;
    reactor->_panelGroup = group;
    // Raid is the sole target. Base is selected when the reactor wakes, so the canvas must settle
    // at alpha 0 and let raycasts through until Raid is chosen.
    reactor->_targetPanels = {Data("Raid")};
    go->SetActive(true);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(canvasGroup->Alpha, 0.0f);
    EXPECT_FALSE(canvasGroup->BlocksRaycasts);
    group->MoveToPanel(0);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(canvasGroup->Alpha, 1.0f);
    EXPECT_TRUE(canvasGroup->BlocksRaycasts);
}

}  // namespace
