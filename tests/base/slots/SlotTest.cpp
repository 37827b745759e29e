/*
 * Checks the rules of a single Slot and of the block that owns several: identity, status changes,
 * occupier hand-over, random opening, selection and the link to its view. Status is a set of
 * flags, so AvailableEmpty and Emphasized can hold together, and many cases turn on that. Slots
 * share the static Counter, LastSlected and OnSelected, which outlive a single test, so the
 * fixture calls Flush at the end. Most tests build slots directly with no view; the last two
 * attach a SlotView to see data flow between the two.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/buildings/SlotOccupierInstance.h"
#include "base/buildings/UpgradeOccupierModel.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotView.h"
#include "platform/math/Random.h"
#include "platform/time/Clock.h"
#include "platform/ui/events/EventSystem.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::LogLevel;

class SlotTest : public EngineFixture {
protected:
    SlotTest() { armory = MakeDefinition<UpgradeOccupierModel>("Armory", {Level(&gold, 10, {{0, 5}})}); }
    // Flush runs once per test, since the static members of Slot would otherwise carry over into
    // the next one.
    ~SlotTest() override { Slot::Flush(); }

    // All blocks built here point at the same model, so a second call also changes the
    // NumberOfSlots that an earlier block's model reports.
    std::unique_ptr<DungeonBlockInstance> Block(std::uint32_t slots) {
        block.NumberOfSlots = slots;
        return DungeonBlockInstance::Create(&block);
    }

    platform::ScopedManualClock clock;
    ResourceModel gold;
    DungeonBlockModel block;
    // Declared after gold, whose address went into its level, so it is destroyed before gold.
    std::unique_ptr<UpgradeOccupierModel> armory;
};

TEST_F(SlotTest, IdentitiesComeFromTheRunCounterAndADuplicateGetsZero) {
    auto first = Slot::Create(nullptr, nullptr, SlotStatus::Locked);
    // The counter is raised before it is used, so after a creation it equals the newest identity
    // and not the next free one.
    EXPECT_EQ(first->Identifier, Slot::Counter);
    EXPECT_EQ(first->ObjectName(), "Slot_" + std::to_string(Slot::Counter));
    // Asking for a taken identity still yields a slot. If the first has 7, the second gets
    // Identifier 0 but keeps the requested number in its name, "Slot_7", so the name alone does
    // not identify a slot.
    auto duplicate = Slot::Create(nullptr, nullptr, SlotStatus::Locked, first->Identifier);
    EXPECT_EQ(duplicate->Identifier, 0u);
    EXPECT_EQ(duplicate->ObjectName(), "Slot_" + std::to_string(first->Identifier));
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "You are trying to create a slot with an identity that already exists."));
}

TEST_F(SlotTest, OccupierSetter) {
    auto slots = Block(3);
    Slot& locked = *slots->Slots()[0];
    locked.SetOccupier(nullptr);
    EXPECT_EQ(locked.Status(), SlotStatus::Locked) << "none on a Locked slot changes nothing";

    Slot& a = *slots->Slots()[1];
    Slot& b = *slots->Slots()[2];
    a.Open();
    // Creating the instance puts it into the slot at once, so no SetOccupier call is needed to
    // reach Occupied.
    auto building = armory->CreateInstance(&a);
    EXPECT_EQ(a.Status(), SlotStatus::Occupied);
    EXPECT_EQ(a.Occupier(), building);
    a.SetOccupier(nullptr);
    EXPECT_EQ(a.Status(), SlotStatus::AvailableEmpty);

    // The building moves on to b; disposing of it later empties b and leaves a alone.
    a.SetOccupier(building);
    // From here the building names b as its slot while a still lists the building. Clearing a on
    // the next line must not pull the building out of b.
    building->SetCurrentSlot(&b);
    a.SetOccupier(nullptr);
    a.SetStatus(SlotStatus::Locked);
    building->Dispose();
    // The test never opened b, which began Locked, yet it ends AvailableEmpty: a slot that has
    // held a building does not fall back to Locked.
    EXPECT_EQ(b.Status(), SlotStatus::AvailableEmpty);
    EXPECT_EQ(b.Occupier(), nullptr);
    EXPECT_EQ(a.Status(), SlotStatus::Locked);
}

// Both calls act only while the AvailableEmpty flag is set. A slot with Emphasized alone therefore
// keeps it even through DeEmphasizeIfAvailableEmpty, and a Locked slot is left as it is.
// Emphasizing twice gives the same result as once.
TEST_F(SlotTest, EmphasisTruthTable) {
    struct Case {
        SlotStatus before;
        SlotStatus emphasized;
        SlotStatus deEmphasized;
    };
    const SlotStatus both = SlotStatus::AvailableEmpty | SlotStatus::Emphasized;
    const Case cases[] = {
        {SlotStatus::AvailableEmpty, both, SlotStatus::AvailableEmpty},
        {SlotStatus::Emphasized, SlotStatus::Emphasized, SlotStatus::Emphasized},
        {SlotStatus::Locked, SlotStatus::Locked, SlotStatus::Locked},
        {both, both, SlotStatus::AvailableEmpty},
    };
    for (const Case& c : cases) {
        // Made Locked and then set: creation with no occupier makes an unlocked slot AvailableEmpty.
        auto slot = Slot::Create(nullptr, nullptr, SlotStatus::Locked);
        slot->SetStatus(c.before);
        slot->EmphasizeIfAvailableEmpty();
        EXPECT_EQ(slot->Status(), c.emphasized) << static_cast<int>(c.before);
        // A second slot starts from the same status, so the result of emphasizing does not leak
        // into the de-emphasize check.
        auto other = Slot::Create(nullptr, nullptr, SlotStatus::Locked);
        other->SetStatus(c.before);
        other->DeEmphasizeIfAvailableEmpty();
        EXPECT_EQ(other->Status(), c.deEmphasized) << static_cast<int>(c.before);
    }
}

TEST_F(SlotTest, OpenRandomSlotNeverPicksTheLastOfSeveralLockedSlots) {
    auto empty = Block(0);
    EXPECT_TRUE(empty->Slots().empty());
    // A block without slots takes the same path as one whose slots are all open: it warns and
    // changes nothing.
    empty->OpenRandomSlot();
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "Could not unlock a random slot since all slots are unlocked."));

    // Forty seeds stand in for all draws. With three locked slots the pick falls on index 0 or 1,
    // so index 2 stays Locked and two locked slots remain each time.
    for (int seed = 0; seed < 40; ++seed) {
        platform::Random::InitState(seed);
        auto three = Block(3);
        three->OpenRandomSlot();
        EXPECT_EQ(three->Slots()[2]->Status(), SlotStatus::Locked) << seed;
        EXPECT_EQ(three->LockedSlots().size(), 2u);
    }
    auto one = Block(3);
    one->Slots()[0]->Open();
    // Only an exact Locked status makes a slot a candidate, which leaves index 2 alone in the
    // list. With one candidate the rule that spares the last one does not apply.
    one->Slots()[1]->SetStatus(SlotStatus::AvailableEmpty | SlotStatus::Emphasized);  // not plainly Locked
    one->OpenRandomSlot();
    EXPECT_EQ(one->Slots()[2]->Status(), SlotStatus::AvailableEmpty) << "the only locked slot opens";
}

TEST_F(SlotTest, SelectionReadsTheEventSystemsSelectedSlotView) {
    auto root = platform::GameObject::Create("UI");
    // The event system has to exist before Select is called, because the selection is read back
    // from it.
    auto* events = root->AddComponent<platform::EventSystem>();
    ASSERT_NE(events, nullptr);
    auto* viewObject = platform::GameObject::Create("SlotView");
    auto* view = viewObject->AddComponent<SlotView>();
    ASSERT_NE(view, nullptr);
    // Passing a view to Create links both ways: the view's Slot pointer is set without a further
    // call.
    auto slot = Slot::Create(view, nullptr, SlotStatus::Locked);
    EXPECT_EQ(view->Slot, slot.get());

    int raised = 0;
    Slot* lastSeenWhenRaised = nullptr;
    // The handler refers to locals of this test from a static event, so OnSelected must not be
    // raised once the body has returned.
    Slot::OnSelected.Add([&] {
        ++raised;
        lastSeenWhenRaised = Slot::LastSlected;
    });
    view->Select();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lastSeenWhenRaised, nullptr) << "raised before LastSlected is updated";
    EXPECT_EQ(Slot::LastSlected, slot.get());

    events->SetSelectedGameObject(root);  // not a slot view
    EXPECT_EQ(Slot::Selected(), nullptr);
    EXPECT_EQ(Slot::LastSlected, slot.get()) << "kept";
    // Destroying the slot has to clear the two raw pointers to it, LastSlected and the view's
    // Slot, or both would dangle.
    slot.reset();
    EXPECT_EQ(Slot::LastSlected, nullptr) << "a destroyed slot is not left behind";
    EXPECT_EQ(view->Slot, nullptr);
}

TEST_F(SlotTest, AStatusWithoutViewParametersIsReportedAndTheViewKeepsItsLook) {
    // In place before the slot is created, because creation already applies the status to the view
    // and looks up its parameters.
    ScopedBaseFixture content("views");  // has no "Views/SlotViews/" assets
    auto* viewObject = platform::GameObject::Create("SlotView");
    auto* view = viewObject->AddComponent<SlotView>();
    auto slot = Slot::Create(view, nullptr, SlotStatus::Locked);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "has no view parameters at 'Views/SlotViews/Locked'"));
    // A combined status is looked up as one asset whose name joins both flags with a comma and a
    // blank, not as two separate assets.
    slot->SetStatus(SlotStatus::AvailableEmpty | SlotStatus::Emphasized);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "'Views/SlotViews/AvailableEmpty, Emphasized'"));
    EXPECT_EQ(slot->View(), view);
}

}  // namespace
}  // namespace quillon::testing
