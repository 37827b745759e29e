/*
 * Checks how a character definition becomes an instance with a view, an inventory and a
 * progression. CreateInstance takes a character type and a parent transform; the type selects
 * which module set of the view template survives. Starting items are created with the character
 * and attached to its view. The other tests cover a type with no module set and a second view for
 * the same instance.
 */
#include <gtest/gtest.h>

#include "base/BaseTestSupport.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/characters/CharacterView.h"
#include "base/characters/InventoryView.h"
#include "base/characters/ItemModel.h"
#include "base/characters/ItemView.h"
#include "platform/content/Template.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::LogLevel;

class CharacterTest : public EngineFixture {
protected:
    // Content comes first in the initialiser list because the templates for the hero and the sword
    // are loaded from it in the body.
    CharacterTest() : content("views") {
        hero.SetName("Hero");
        hero.ViewPrefab = platform::Resources::Load<platform::Template>("Characters/HeroView");
        sword.SetName("Sword");
        sword.ViewPrefab = platform::Resources::Load<platform::Template>("Characters/Sword");
        parent = platform::GameObject::Create("Arena")->GetTransform();
    }
    ScopedBaseFixture content;
    CharacterModel hero;
    ItemModel sword;
    // A plain pointer to the arena's transform; the fixture does not own it.
    platform::Transform* parent = nullptr;
};

TEST_F(CharacterTest, AViewKeepsOnlyTheModulesOfItsType) {
    auto character = hero.CreateInstance(CharacterType::Player, parent);
    CharacterView* view = character->View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Instance(), character);
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf()) << "the caller shows it";
    // Modules that do not belong to the type are gone after a frame, so the hierarchy is inspected
    // after this step.
    StepFrames(1);
    platform::Transform* root = view->GetTransform();
    EXPECT_EQ(root->Find("Horns"), nullptr) << "only the Enemy set listed it";
    ASSERT_NE(root->Find("Body"), nullptr) << "shared with the chosen set";
    EXPECT_TRUE(root->Find("Body")->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(root->Find("Cape")->GetGameObject()->ActiveSelf());
    EXPECT_EQ(character->ProgressionInstance->CurrentLevel, 1);
    EXPECT_EQ(hero.ProgressionIdentifiers(), (std::vector<std::string>{"Damage", "HP"}));
}

TEST_F(CharacterTest, ATypeWithoutAModuleSetGetsNoView) {
    auto npc = hero.CreateInstance(CharacterType::NPC, parent);
    // The instance itself is still created. Callers have to allow for a null view in this case.
    EXPECT_EQ(npc->View(), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "no module set for the character type"));
}

TEST_F(CharacterTest, StartingItemsAreHeldInTheMainHandInOrder) {
    auto empty = hero.CreateInstance(CharacterType::Player, parent);
    EXPECT_TRUE(empty->Inventory->Items().empty());

    // The same model listed twice gives two separate items, so duplicates are not merged.
    hero.StartingItems = {&sword, &sword};
    auto armed = hero.CreateInstance(CharacterType::Player, parent);
    ASSERT_EQ(armed->Inventory->Items().size(), 2u);
    platform::Transform* hand = armed->View()->Inventory->MainHandPositioner.Get();
    for (const auto& item : armed->Inventory->Items()) {
        ASSERT_NE(item->View(), nullptr);
        EXPECT_EQ(item->View()->GetTransform()->Parent(), hand);
        // The item sits 0.2 above the hand in the hand's local space.
        EXPECT_EQ(item->View()->GetTransform()->LocalPosition(), (platform::Vector3{0, 0.2f, 0}));
        // A raw back pointer: the item refers to the inventory that holds it.
        EXPECT_EQ(item->Inventory, armed->Inventory.get());
    }
}

TEST_F(CharacterTest, ASecondViewIsReportedAndReplacesTheFirst) {
    auto character = hero.CreateInstance(CharacterType::Player, parent);
    CharacterView* first = character->View();
    // The error does not stop the call: a new view is made, and the instance refers to that one
    // from now on.
    CharacterView* second = character->CreateView(parent);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Cannot create character view for given instance since it already has one."));
    EXPECT_NE(second, first);
    EXPECT_EQ(character->View(), second);
    StepFrames(1);
    // The first view is detached from the instance but not destroyed, so the parent holds both
    // even after a frame.
    EXPECT_EQ(parent->ChildCount(), 2) << "the first view stays";
}

}  // namespace
}  // namespace quillon::testing
