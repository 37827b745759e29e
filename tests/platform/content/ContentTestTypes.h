/*
 * Asset and component types shared by the content tests, together with the helpers that register
 * them and find the fixture folders. Between them the types cover the kinds of field that content
 * can fill: numbers, text, enums, nested structs, lists, references and authored events. A test
 * calls RegisterTestTypes and sets the content root from FixtureRoot before it loads anything.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/reactive/AuthoredEvent.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/content/Asset.h"
#include "platform/content/AssetRegistry.h"
#include "platform/content/ComponentFields.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"

namespace quillon::testing::content {

using namespace quillon::platform;

enum class TestRarity { Common, Rare, Epic };
// Lets content give a rarity by name; a name outside this list is a load error.
QUILLON_ENUM_NAMES(TestRarity, Common, Rare, Epic)

struct TestLimits {
    int Min = 0;
    int Max = 0;
    QUILLON_FIELDS(TestLimits, Min, Max)
};

class TestUpgrade : public Asset {
    QUILLON_ASSET(TestUpgrade)

public:
    int Amount = 0;
    float Value = 0;
    bool Enabled = false;
    std::string Key;
    TestRarity Rarity = TestRarity::Common;
    Vector3 Offset{0, 0, 0};
    Color Tint;
    AnimationCurve Curve;
    std::vector<int> Tiers;
    TestLimits Limits;
    // Points at another asset of the same type, so two fixtures can require each other and form a
    // cycle.
    TestUpgrade* Requires = nullptr;
    Template* View = nullptr;
    // Refers to a scene object, which a plain asset file may not do; it is here so that a fixture
    // can set it and be rejected.
    Ref<GameObject> Anchor;
    // Left out of QUILLON_FIELDS because it counts OnEnable calls and is not content.
    int Enables = 0;
    void OnEnable() override { ++Enables; }
    QUILLON_FIELDS(TestUpgrade, Amount, Value, Enabled, Key, Rarity, Offset, Tint, Curve, Tiers, Limits, Requires,
                   View, Anchor)
};

class TestResource : public Asset {
    QUILLON_ASSET(TestResource)

public:
    std::string Name;
    QUILLON_FIELDS(TestResource, Name)
};

class TestCounter : public Behaviour {
    QUILLON_COMPONENT(TestCounter)

public:
    int Count = 0;
    void Add(int n) { Count += n; }
    void Bump() { ++Count; }
    QUILLON_FIELDS(TestCounter, Count)
};

// Holds authored events, so it has no copy constructor: copies go field by field.
class TestDoor : public Behaviour {
    QUILLON_COMPONENT(TestDoor)

public:
    float Speed = 1;
    Ref<Transform> Hinge;
    Ref<TestCounter> HingeCounter;
    TestUpgrade* Upgrade = nullptr;
    AuthoredEvent<> OnOpened;
    AuthoredEvent<int> OnValue;
    bool Awoken = false;
    // A copy of Hinge as it stood in Awake, which shows whether the authored reference was already
    // set by then.
    Ref<Transform> HingeAtAwake;
    void Awake() override {
        Awoken = true;
        HingeAtAwake = Hinge;
    }
    QUILLON_FIELDS(TestDoor, Speed, Hinge, HingeCounter, Upgrade, OnOpened, OnValue)
};

inline void RegisterTestTypes() {
    AssetRegistry::Register<TestUpgrade>();
    AssetRegistry::Register<TestResource>();
    ComponentFields::Register<TestDoor>();
    // Authored events name their listener methods as text, so Add and Bump have to be listed here
    // to be bindable.
    ComponentFields::Methods<TestCounter>().Method("Add", &TestCounter::Add).Method("Bump", &TestCounter::Bump);
}

inline std::filesystem::path FixtureRoot(const char* name) {
    // Starts from this header's own location in the source tree, so FixtureRoot("good") gives the
    // fixtures/good folder beside it.
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

}  // namespace quillon::testing::content
