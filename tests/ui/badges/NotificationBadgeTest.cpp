/*
 * Checks how notification counts travel from reactive streams up through nested handlers and onto
 * a visible badge. Sources feed a handler on their own object or above it, the handler sums its
 * distinct streams, and the sum goes on to the next handler up. The badge tests then drive one
 * badge from a count stream and step time to watch it fade. Objects are often built inactive and
 * switched on last, because waking is the moment when handlers look for a parent and the badge
 * reads its fields.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/object/GameObject.h"
#include "platform/reactive/Subject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/TextLabel.h"
#include "support/EngineFixture.h"
#include "ui/badges/NotificationBadge.h"
#include "ui/badges/NotificationBadgeHandler.h"
#include "ui/badges/NotificationBadgeSource.h"
#include "ui/badges/OnEnableNotificationSource.h"

using namespace quillon;
using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

class NotificationBadgeTest : public EngineFixture {};

TEST_F(NotificationBadgeTest, HandlersSumTheirLeavesAndReportUpward) {
    GameObject* root = GameObject::Create("Screen");
    auto* top = root->AddComponent<NotificationBadgeHandler>();
    GameObject* page = root->CreateChild("Page");
    auto* handler = page->AddComponent<NotificationBadgeHandler>();
    // The streams hold 1, 0 and 2, so the sum is 3. The stream `two` is bound a second time below
    // and must not raise it to 5.
    BehaviorSubject<int> one(1), zero(0), two(2);
    auto a = handler->BindSource(one.AsObservable());
    auto b = handler->BindSource(zero.AsObservable());
    auto c = handler->BindSource(two.AsObservable());
    auto again = handler->BindSource(two.AsObservable());
    EXPECT_EQ(handler->Count(), 3) << "the same stream bound twice counts once";
    EXPECT_EQ(top->Count(), 3) << "reported to the handler above, never to itself";

    GameObject* leaf = page->CreateChild("Leaf");
    leaf->SetActive(false);
    // Added while Leaf is inactive, so the count moves when the object is switched on: 3 + 1 = 4,
    // and back to 3 when it is switched off.
    leaf->AddComponent<OnEnableNotificationSource>();
    leaf->SetActive(true);
    EXPECT_EQ(handler->Count(), 4);
    leaf->SetActive(false);
    EXPECT_EQ(handler->Count(), 3);
    // Leaf is off by now, so the new sum is 1 + 0 + 5 = 6, and the top handler must see it without
    // being bound to the stream itself.
    two.OnNext(5);
    EXPECT_EQ(top->Count(), 6);

    // The handle `again` is not disposed, yet the count must reach 0: binding the same stream
    // twice leaves one registration, which goes when `c` is disposed.
    a->Dispose();
    b->Dispose();
    c->Dispose();
    Object::DestroyImmediate(leaf);
    EXPECT_EQ(handler->Count(), 0) << "no stream left";
    EXPECT_EQ(top->Count(), 0);
}

TEST_F(NotificationBadgeTest, ASourceMadeBeforeItsHandlerWokeStillCounts) {
    GameObject* page = GameObject::Create("Page");
    page->SetActive(false);
    auto* handler = page->AddComponent<NotificationBadgeHandler>();
    BehaviorSubject<int> count(2);
    // The page is still inactive here, so the source is set up against a handler that has not
    // woken. Its count of 2 must still arrive once the page is switched on.
    NotificationBadgeSource source(page);
    source.SetSource(count.AsObservable());
    page->SetActive(true);
    EXPECT_EQ(handler->Count(), 2);
}

TEST_F(NotificationBadgeTest, TwoHandlersOnOneObjectDoNotFeedEachOther) {
    GameObject* page = GameObject::Create("Page");
    // Both handlers have to exist before either wakes; otherwise the first would find no partner
    // and the loop under test could not form.
    page->SetActive(false);
    auto* first = page->AddComponent<NotificationBadgeHandler>();
    auto* second = page->AddComponent<NotificationBadgeHandler>();
    page->SetActive(true);  // each wakes finding the other
    BehaviorSubject<int> count(1);
    auto bind = second->BindSource(count.AsObservable());
    count.OnNext(2);  // would recurse without end if the two were bound both ways
    EXPECT_EQ(second->Count(), 2);
    EXPECT_EQ(first->UpwardHandler(), second) << "one way only";
    EXPECT_EQ(second->UpwardHandler(), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "reports back to the one looking for a parent"));
}

TEST_F(NotificationBadgeTest, BadgeFadesWithItsCountAndStaysHiddenWhileAHideSourceIsTrue) {
    GameObject* go = GameObject::Create("Badge");
    go->SetActive(false);
    auto* badge = go->AddComponent<NotificationBadge>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* label = go->CreateChild("Count")->AddComponent<TextLabel>();
    badge->_notificationFadeOutGroup = group;
    badge->_notificationsBadgeCount = label;
    go->SetActive(true);
    EXPECT_EQ(label->Text(), "0");
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);

    BehaviorSubject<int> count(2);
    badge->SetSource(count.AsObservable());
    // The fade is over within 0.3 s. Further down, 0.1 s leaves it part way and another 0.2 s
    // completes it.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(group->Alpha, 1.0f);
    count.OnNext(0);
    StepSeconds(0.1);
    EXPECT_EQ(label->Text(), "2") << "the last number shows while it fades";
    EXPECT_GT(group->Alpha, 0.0f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);

    // A hide source that is true outranks a positive count. Disposing its handle withdraws it, and
    // the badge then shows the 4 that arrived while it was hidden.
    BehaviorSubject<bool> hidden(true);
    auto hide = badge->AddHideSource(hidden.AsObservable());
    count.OnNext(4);
    StepSeconds(0.3);
    EXPECT_FALSE(badge->Shown());
    hide->Dispose();
    StepSeconds(0.3);
    EXPECT_TRUE(badge->Shown());
    EXPECT_EQ(label->Text(), "4");
}

}  // namespace
