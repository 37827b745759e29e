/*
 * Checks when a renderer counts as seen and how its object is told. The fixture places a crate ten
 * units in front of a camera, with a component on the crate that logs the visibility callbacks.
 * Tests change the scene, step a frame so that visibility is worked out again, and then read the
 * log or IsVisible. The last tests cover the list of enabled renderers, an object destroyed from
 * its own callback, and light tweens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/Screen.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Light.h"
#include "platform/rendering/Renderer.h"
#include "platform/rendering/RendererRegistry.h"
#include "platform/tween/RenderingTweens.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Keeps the callbacks in the order they came. It has to sit on the same object as the renderer
// whose visibility it follows.
class VisibilityLog : public Behaviour {
    QUILLON_COMPONENT(VisibilityLog)

public:
    std::vector<std::string> Calls;
    void OnBecameVisible() override { Calls.push_back("visible"); }
    void OnBecameInvisible() override { Calls.push_back("invisible"); }
};

class VisibilityTest : public EngineFixture {
protected:
    // The camera keeps its default pose at the origin, looking along +z, so the crate at z = 10
    // starts in view.
    VisibilityTest() {
        Screen::SetSize(800, 600);
        GameObject* eye = GameObject::Create("Camera");
        camera_ = eye->AddComponent<Camera>();
        GameObject* crate = GameObject::Create("Crate");
        crate->GetTransform()->SetPosition({0, 0, 10});
        renderer_ = crate->AddComponent<MeshRenderer>();
        log_ = crate->AddComponent<VisibilityLog>();
    }
    ~VisibilityTest() override { Screen::ResetForTests(); }

    using Calls = std::vector<std::string>;
    Camera* camera_;
    MeshRenderer* renderer_;
    VisibilityLog* log_;
};

TEST_F(VisibilityTest, TurningTheCameraAwayAndBackRaisesInvisibleThenVisible) {
    // A renderer starts out as not visible, so the first frame in view already raises a callback.
    StepFrames(1);
    EXPECT_EQ(log_->Calls, Calls{"visible"});
    EXPECT_TRUE(renderer_->IsVisible());
    StepFrames(2);
    EXPECT_EQ(log_->Calls, Calls{"visible"}) << "raised on changes only";

    // Half a turn about y puts the crate behind the camera.
    camera_->GetTransform()->SetEulerAngles({0, 180, 0});
    StepFrames(1);
    EXPECT_EQ(log_->Calls, (Calls{"visible", "invisible"}));
    EXPECT_FALSE(renderer_->IsVisible());

    camera_->GetTransform()->SetEulerAngles({0, 0, 0});
    StepFrames(1);
    EXPECT_EQ(log_->Calls, (Calls{"visible", "invisible", "visible"}));
}

// What the renderer's visibility follows: the view's sides and depth, the culling mask, enabled
// cameras only.
TEST_F(VisibilityTest, OnlyEnabledCamerasThatSeeTheLayerAndTheBoundsCount) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture and get the camera and
        // renderer as arguments.
        void (*Apply)(Camera* camera, MeshRenderer* renderer);
        bool visible;
    };
    const Case cases[] = {
        {"in front", [](Camera*, MeshRenderer*) {}, true},
        {"beyond the far plane", [](Camera* c, MeshRenderer*) { c->FarClipPlane = 5.0f; }, false},
        {"off to the side", [](Camera*, MeshRenderer* r) { r->GetTransform()->SetPosition({30, 0, 10}); }, false},
        {"edge in view", [](Camera*, MeshRenderer* r) { r->GetTransform()->SetPosition({8.2f, 0, 10}); }, true},
        {"layer culled", [](Camera* c, MeshRenderer* r) {
             // The object moves to layer 5 and the mask keeps every bit but that one, so the crate
             // is in view yet not seen by this camera.
             r->GetGameObject()->SetLayer(5);
             c->CullingMask = ~(1 << 5);
         },
         false},
        {"camera disabled", [](Camera* c, MeshRenderer*) { c->SetEnabled(false); }, false},
        {"orthographic, in its box", [](Camera* c, MeshRenderer* r) {
             // At 800 by 600 the half width is 2 * 800 / 600, about 2.67. The crate's centre at x
             // = 3 is outside, but its near side at 2.5 is inside, so it counts as visible.
             c->Orthographic = true;
             c->OrthographicSize = 2.0f;
             r->GetTransform()->SetPosition({3, 0, 10});
         },
         true},
    };
    for (const Case& c : cases) {
        // Undoes what earlier cases changed, since all of them share one camera and one crate.
        // Without it, a camera disabled in one case would hide the crate in the next. A new case
        // that changes another field needs its reset here.
        camera_->FarClipPlane = 1000.0f;
        camera_->CullingMask = -1;
        camera_->Orthographic = false;
        camera_->SetEnabled(true);
        renderer_->GetGameObject()->SetLayer(0);
        renderer_->GetTransform()->SetPosition({0, 0, 10});
        c.Apply(camera_, renderer_);
        StepFrames(1);
        EXPECT_EQ(renderer_->IsVisible(), c.visible) << c.name;
    }
}

TEST_F(VisibilityTest, TheRegistryListsEnabledRenderersOnly) {
    auto listed = [](const Renderer* r) {
        const auto& all = Renderer::AllRenderers();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<SpriteRenderer>();
    // Renderers are listed as soon as they are added, with no frame in between: the crate's and
    // this one.
    EXPECT_EQ(Renderer::AllRenderers().size(), 2u);
    renderer_->SetEnabled(false);
    EXPECT_FALSE(listed(renderer_));
    EXPECT_TRUE(listed(second));
    // Deactivating the object takes its renderer off the list, although the component itself is
    // still enabled.
    other->SetActive(false);
    EXPECT_TRUE(Renderer::AllRenderers().empty());
    renderer_->SetEnabled(true);
    EXPECT_TRUE(listed(renderer_));
    GameObject* copy = Instantiate(*renderer_->GetGameObject());
    EXPECT_TRUE(listed(copy->GetComponent<MeshRenderer>()));
    EXPECT_EQ(Renderer::AllRenderers().size(), 2u);
    // Takes effect at once, without a frame step. The one entry left is the crate's, as Other is
    // still inactive.
    DestroyImmediate(copy);
    EXPECT_EQ(Renderer::AllRenderers().size(), 1u);
}

class VisibilityRemover : public Behaviour {
    QUILLON_COMPONENT(VisibilityRemover)

public:
    // Destroys the object that owns this component, so nothing may use the component's members
    // after the call.
    void OnBecameVisible() override { DestroyImmediate(GetGameObject()); }
};

TEST_F(VisibilityTest, ACallbackThatDestroysItsObjectEndsThePassSafely) {
    GameObject* second = GameObject::Create("Second");
    second->GetTransform()->SetPosition({0, 0, 12});
    second->AddComponent<MeshRenderer>();
    second->AddComponent<VisibilityLog>();
    renderer_->GetGameObject()->AddComponent<VisibilityRemover>();
    // The crate is destroyed while callbacks are being raised, and second must still get its own.
    // Afterwards renderer_ and log_ point to destroyed components, so the checks below use only
    // second.
    StepFrames(1);
    EXPECT_EQ(Renderer::AllRenderers().size(), 1u);
    EXPECT_EQ(second->GetComponent<VisibilityLog>()->Calls, Calls{"visible"});
}

TEST_F(VisibilityTest, LightIntensityTweens) {
    auto* light = GameObject::Create("Lamp")->AddComponent<Light>();
    light->Intensity = 2.0f;
    EXPECT_EQ(Light::AllLights().size(), 1u);
    DOIntensity(light, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Halfway through a linear second, 2 has fallen to about 1; the tolerance allows for time
    // advancing in whole frames.
    StepSeconds(0.5);
    EXPECT_NEAR(light->Intensity, 1.0f, 0.05f);
    // Brings the total to 1.1 seconds, past the end, where the value must be exactly 0.
    StepSeconds(0.6);
    EXPECT_EQ(light->Intensity, 0.0f);
    light->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Light::AllLights().empty());
}

}  // namespace
