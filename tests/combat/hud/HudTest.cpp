/*
 * Checks the parts of the combat screen: minimap, elite banner, on-screen button and stick,
 * cooldown rings, summon button and cooldown image. Input is simulated by passing pointer events
 * straight to the components, and results are read from transforms, images or an input action.
 * Much of the behaviour is decided once per frame, so a test changes something, steps, and then
 * looks. Several tests also switch an object off to see that it stops listening to the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "combat/CombatTestSupport.h"
#include "combat/actions/PlayerAction.h"
#include "combat/enemies/Enemy.h"
#include "combat/hud/AutoButtonClicker.h"
#include "combat/hud/ImageMutatorByAbility.h"
#include "combat/hud/Minimap.h"
#include "combat/hud/StickMoveToFinger.h"
#include "combat/hud/TextPrompt.h"
#include "combat/hud/VirtualControls.h"
#include "combat/targeting/Targeter.h"
#include "platform/content/Template.h"
#include "platform/rendering/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/graphics/Image.h"
#include "raids/battle/BattleManager.h"
#include "ui/widgets/SkillCooldownUI.h"

namespace quillon::testing {
namespace {

using platform::Vector2;
using platform::Vector3;

class HudTest : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        auto marker = platform::GameObject::CreateTemplate("Marker");
        marker->AddComponent<platform::RectTransform>();
        // The fixture owns the marker template, while the minimaps hold a plain pointer to it.
        markerTemplate = platform::Template::FromRoot(std::move(marker));
    }
    Minimap* MakeMinimap(Targeter* centre) {
        return platform::Instantiate([&](platform::GameObject& go) {
                   go.SetName("Minimap");
                   go.AddComponent<platform::RectTransform>();
                   auto* map = go.AddComponent<Minimap>();
                   map->CenterPivot = centre;
                   map->EnemyUIPrefab = markerTemplate.get();
                   // The map is its own container, so markers become its children and can be found
                   // under "Minimap/Marker".
                   map->EnemyContainer = go.GetComponent<platform::RectTransform>();
               })
            ->GetComponent<Minimap>();
    }
    // The map centres on the Targeter's target, so the position goes to the hero and not to the
    // Targeter's own object.
    Targeter* HeroAt(Vector3 p) {
        auto* t = MakeWith<Targeter>("Centre");
        t->_target = Make("Hero", "Player", p)->GetTransform();
        return t;
    }
    std::unique_ptr<platform::Template> markerTemplate;
};

// Marker placement: the planar offset turned 35 degrees counter-clockwise, 30 units to 200.
struct MarkerCase {
    const char* name;
    // Offset from the hero, not a world position; the test adds the hero's place to it.
    Vector3 enemy;
    float distance;
    float angleDegrees;
};
class MinimapPlacement : public HudTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MinimapPlacement, PlacesTheMarker) {
    const MarkerCase& c = GetParam();
    // The hero stands away from the origin, so a map that used world positions instead of offsets
    // would put the marker in the wrong place.
    Minimap* map = MakeMinimap(HeroAt({1, 0, 1}));
    auto* enemy = MakeWith<Enemy>("Goblin", "Enemy", Vector3(1, 0, 1) + c.enemy);
    map->EnemyCreatedHandler(enemy);
    // Announcing the same enemy a second time must not create a second marker.
    map->EnemyCreatedHandler(enemy);
    EXPECT_EQ(map->PairCount(), 1u) << "each enemy once";
    StepFrames();
    const Vector2 p = map->MarkerOf(enemy)->AnchoredPosition();
    EXPECT_NEAR(std::hypot(p.x, p.y), c.distance, 1e-2f);
    EXPECT_NEAR(std::atan2(p.y, p.x) * 180.0f / 3.14159265f, c.angleDegrees, 1e-2f);
}

// 30 units east land at 200 and 35 degrees. 60 units land at 400, so markers may lie beyond 200,
// and the height of 5 in that case does not count. 15 units north give 100, at 90 + 35 = 125
// degrees.
INSTANTIATE_TEST_SUITE_P(Table, MinimapPlacement,
                         ::testing::Values(MarkerCase{"ThirtyEast", {30, 0, 0}, 200.0f, 35.0f},
                                           MarkerCase{"SixtyEastUnclamped", {60, 5, 0}, 400.0f, 35.0f},
                                           MarkerCase{"FifteenNorth", {0, 0, 15}, 100.0f, 125.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, MinimapWithoutABattleManagerListensToNothing) {
    // There is no BattleManager in this world, so the map has nothing to subscribe to. Switching
    // it on and off must still run through without an exception.
    Minimap* map = MakeMinimap(HeroAt({0, 0, 0}));
    EXPECT_TRUE(Logs().Contains("registered to battle manager enemy created"));
    map->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Logs().Contains("deregistered to battle manager enemy created"));
    EXPECT_FALSE(Logs().Contains(platform::LogLevel::Exception, ""));
}

TEST_F(HudTest, MinimapFollowsTheBattleManagersSpawnsAndDropsDeadEnemies) {
    // The manager is made before the map, so that the map can find it and subscribe while it is
    // being set up.
    auto* manager = MakeWith<BattleManager>("Battle");
    Minimap* map = MakeMinimap(HeroAt({0, 0, 0}));
    auto* enemy = MakeWith<Enemy>("Goblin", "Enemy", {3, 0, 0});
    manager->OnEnemySpawned.Invoke(enemy);
    ASSERT_NE(map->MarkerOf(enemy), nullptr);
    platform::GameObject* marker = map->MarkerOf(enemy)->GetGameObject();
    platform::Destroy(enemy->GetGameObject());
    // The enemy's destruction is deferred and its marker goes as a consequence of it, so this
    // takes more than an immediate check.
    StepFrames(2);
    EXPECT_EQ(platform::GameObject::Find("Minimap/Marker"), nullptr) << "the marker went with its enemy";
    EXPECT_EQ(map->PairCount(), 1u) << "the pair stays";
    (void)marker;
    // Switching the map off ends its subscription, so the Orc announced next must not add a second
    // pair.
    map->GetGameObject()->SetActive(false);
    manager->OnEnemySpawned.Invoke(MakeWith<Enemy>("Orc", "Enemy"));
    EXPECT_EQ(map->PairCount(), 1u) << "no longer listening";
}

TEST_F(HudTest, MarkersHideWhileTheCentreHasNoTarget) {
    // This Targeter has no target, so there is no centre to measure from. The marker has to be
    // hidden, and its position must stay finite.
    auto* centre = MakeWith<Targeter>("Centre");
    Minimap* map = MakeMinimap(centre);
    auto* enemy = MakeWith<Enemy>("Goblin", "Enemy", {3, 0, 0});
    map->EnemyCreatedHandler(enemy);
    StepFrames();
    platform::RectTransform* marker = map->MarkerOf(enemy);
    EXPECT_FALSE(marker->GetGameObject()->ActiveSelf());
    const Vector2 p = marker->AnchoredPosition();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // Once a target is set, the next frame shows the marker again without the enemy being
    // announced anew.
    centre->_target = Make("Hero", "Player")->GetTransform();
    StepFrames();
    EXPECT_TRUE(marker->GetGameObject()->ActiveSelf());
}

TEST_F(HudTest, EliteBannerShowsTheNameAndHidesAfterTheFirstTimer) {
    platform::GameObject* banner = Make("Banner");
    auto* label = banner->AddComponent<platform::TextLabel>();
    auto* prompt = banner->AddComponent<TextPrompt>();
    prompt->Text = label;
    banner->SetActive(false);
    auto* first = MakeWith<Enemy>("Ogre");
    first->EliteName = "Grok the Vast";
    auto* second = MakeWith<Enemy>("Troll");
    second->EliteName = "Mira the Swift";
    prompt->ShowElite(first);
    EXPECT_TRUE(banner->ActiveSelf());
    EXPECT_EQ(label->Text(), "Grok the Vast has joined the battle.");
    StepSeconds(3.0);
    // The second elite replaces the text but does not extend the time. At 5.2 s the banner is
    // gone, though the second name has been up for just 2.2 s.
    prompt->ShowElite(second);
    EXPECT_EQ(label->Text(), "Mira the Swift has joined the battle.");
    StepSeconds(2.2);
    EXPECT_FALSE(banner->ActiveSelf()) << "hidden when the first timer ends";
}

TEST_F(HudTest, AutoButtonReadsPressedExceptTheFrameAfterLifting) {
    // The gamepad has to be there for the action's path to have a control behind it. The on-screen
    // button then drives that same path.
    platform::InputInjector::ConnectGamepad();
    platform::InputAction fire("Fire", platform::InputActionType::Button, "<Gamepad>/buttonSouth");
    fire.Enable();
    auto* button = MakeWith<AutoButtonClicker>("Button");
    button->SetControlPath("<Gamepad>/buttonSouth");
    StepFrames(2);
    EXPECT_TRUE(fire.IsPressed()) << "untouched, it reads as held";
    platform::PointerEventData data;
    button->OnPointerDown(data);
    StepFrames();
    EXPECT_TRUE(fire.IsPressed());
    // Lifting the finger produces one released frame, and then the button goes back to reading as
    // held. That gap is what lets the action see a new press.
    button->OnPointerUp(data);
    StepFrames();
    EXPECT_FALSE(fire.IsPressed()) << "released for the frame after the finger lifts";
    StepFrames();
    EXPECT_TRUE(fire.IsPressed());
}

TEST_F(HudTest, StickJumpsUnderTheFingerOnlyOnScreen) {
    platform::GameObject* cameraObject = Make("Camera", "MainCamera");
    cameraObject->AddComponent<platform::Camera>();
    platform::GameObject* area = Make("StickArea", "Untagged", {50, 50, 0});
    auto* rect = area->AddComponent<platform::RectTransform>();
    // The knob is a child of the area, so moving the area takes the stick along with it.
    platform::GameObject* knob = area->CreateChild("Knob");
    knob->AddComponent<platform::RectTransform>();
    auto* stick = knob->AddComponent<platform::OnScreenStick>();
    stick->SetControlPath("<Gamepad>/leftStick");
    auto* mover = platform::Instantiate([&](platform::GameObject& go) {
                      auto* m = go.AddComponent<StickMoveToFinger>();
                      m->Rect = rect;
                      m->ons = stick;
                  })->GetComponent<StickMoveToFinger>();
    StepFrames();
    platform::Camera* camera = cameraObject->GetComponent<platform::Camera>();
    platform::PointerEventData data;
    data.Position = {100, 80};
    mover->OnPointerDown(data);
    EXPECT_EQ(rect->GetTransform()->Position(), Vector3(100, 80, 0));
    mover->OnPointerUp(data);
    // 10 pixels beyond the right edge of the camera's picture. The press is passed on to the
    // stick, but the area stays where the last valid touch put it.
    data.Position = {static_cast<float>(camera->PixelWidth()) + 10.0f, 80};
    mover->OnPointerDown(data);
    EXPECT_EQ(rect->GetTransform()->Position(), Vector3(100, 80, 0)) << "off the right edge: the stick stays";
    // 30 pixels to the right of the press, so the stick must read a positive x even though both
    // points are off screen.
    data.Position = {static_cast<float>(camera->PixelWidth()) + 40.0f, 80};
    mover->OnDrag(data);
    EXPECT_GT(stick->Value().x, 0.0f) << "but the stick still gets the pointer";
    // Reset returns the area to where it stood before the first touch.
    mover->Reset();
    EXPECT_EQ(rect->GetTransform()->Position(), Vector3(50, 50, 0));
}

TEST_F(HudTest, RingsFollowTheirActions) {
    // The actions are locals declared ahead of the controls, and the controls refer to them by
    // address.
    PlayerAction special, summon, main;
    special._cooldown = 4.0f;
    summon._cooldown = 6.0f;
    main._cooldown = 2.0f;
    auto ring = [&](const char* name) {
        platform::GameObject* go = Make(name);
        // The ring draws through the Image on its own object. It starts empty, so a fill above 0.9
        // can only come from a cooldown that has begun.
        go->AddComponent<platform::Image>()->SetFillAmount(0.0f);
        return go->AddComponent<SkillCooldownUI>();
    };
    SkillCooldownUI* specialRing = ring("Special");
    SkillCooldownUI* summonRing = ring("Summon");
    SkillCooldownUI* mainRing = ring("Main");
    auto* controls = platform::Instantiate([&](platform::GameObject& go) {
                         auto* c = go.AddComponent<VirtualControls>();
                         c->SpecialAction = &special;
                         c->SummonAction = &summon;
                         c->MainAction = &main;
                         c->SpecialUI = specialRing;
                         c->SummonUI = summonRing;
                         c->MainUI = mainRing;
                     })->GetComponent<VirtualControls>();
    StepFrames();
    auto fill = [](SkillCooldownUI* r) { return r->GetGameObject()->GetComponent<platform::Image>()->FillAmount(); };
    // One frame uses up very little of 4 s or 6 s, so these rings are still almost full. They
    // drain from 1 towards 0.
    EXPECT_GT(fill(specialRing), 0.9f) << "running from the start";
    EXPECT_GT(fill(summonRing), 0.9f);
    EXPECT_FLOAT_EQ(fill(mainRing), 0.0f) << "the main ring waits";
    main.TryStart();
    StepFrames();
    EXPECT_GT(fill(mainRing), 0.9f);
    // This outlasts the main action's 2 s cooldown, so its ring is empty and the action can start
    // once more.
    StepSeconds(2.1);
    // Switching the controls off has to detach them from the actions, or the next start would fill
    // the ring again.
    controls->GetGameObject()->SetActive(false);
    main.TryStart();
    StepFrames();
    EXPECT_LT(fill(mainRing), 0.1f) << "after disable the action no longer touches the ring";
}

TEST_F(HudTest, SummonButtonHidesWithoutAnEnemyAndShowsAgainForOne) {
    platform::GameObject* button = Make("SummonButton");
    auto* icon = button->AddComponent<platform::Image>();
    auto* controls = platform::Instantiate([&](platform::GameObject& go) {
                         auto* c = go.AddComponent<VirtualControls>();
                         c->SummonButton = button;
                         c->SummonIcon = icon;
                     })->GetComponent<VirtualControls>();
    // Without an enemy there is no icon to show, so the whole button goes. Passing one brings it
    // back with that enemy's own sprite.
    controls->ChangeSummonIcons(nullptr);
    EXPECT_FALSE(button->ActiveSelf());
    auto* goblin = MakeWith<Enemy>("Goblin");
    goblin->Icon = std::make_shared<platform::Sprite>();
    controls->ChangeSummonIcons(goblin);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_EQ(icon->Sprite, goblin->Icon);
}

TEST_F(HudTest, PresenterRestartsItsFillOverTheCooldown) {
    platform::GameObject* go = Make("Presenter");
    auto* image = go->AddComponent<platform::Image>();
    auto* presenter = go->AddComponent<ImageMutatorByAbility>();
    presenter->StartingColor = platform::Color(1, 0, 0, 1);
    presenter->EndingColor = platform::Color(0, 1, 0, 1);
    StepFrames();
    // This image fills up from 0 to 1, unlike the rings, which drain. Halfway through the 2 s it
    // stands at 0.5.
    presenter->Activate(2.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(image->FillAmount(), 0.5f, 0.05f);
    // The restart comes at half fill and has to begin from 0 again, not carry on from 0.5.
    presenter->Activate(2.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f) << "a new cooldown starts again from 0";
    // Slightly longer than the cooldown, so both the fill and the colour must have stopped at
    // their end values; green at 1 is the ending colour.
    StepSeconds(2.2);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    EXPECT_NEAR(image->GetColor().g, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace quillon::testing
