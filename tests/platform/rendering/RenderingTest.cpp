/*
 * Checks camera projection, materials, renderer bounds, quality levels and terrain heights against
 * values worked out by hand. The fixture fixes the screen at 800 by 600, and the expected pixels
 * and aspects depend on that size. Several camera tests run once in perspective and once in
 * orthographic mode with the same turned camera. Tweens and Destroy take effect as frames pass, so
 * tests step frames before they look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/math/QuaternionMath.h"
#include "platform/app/Screen.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/QualitySettings.h"
#include "platform/rendering/Renderer.h"
#include "platform/rendering/Terrain.h"
#include "platform/tween/RenderingTweens.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Compares each axis on its own, so a failure names the axis. The default tolerance absorbs the
// float rounding of a trip through the camera matrices and back.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class RenderingTest : public EngineFixture {
protected:
    RenderingTest() { Screen::SetSize(800, 600); }
    // The screen size is global state; without the reset 800 by 600 would carry over into later
    // tests.
    ~RenderingTest() override { Screen::ResetForTests(); }

    // The camera stands off the origin and is turned about two axes, so a wrong sign or a wrong
    // order of rotation and translation does not cancel out. The tag makes it a candidate for
    // Camera::Main.
    Camera* MakeCamera(bool orthographic) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(Vector3(3, 10, -10));
        go->GetTransform()->SetRotation(QuaternionMath::Euler(45, 20, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->Orthographic = orthographic;
        cam->OrthographicSize = 12.0f;
        return cam;
    }
};

TEST_F(RenderingTest, WorldAndScreenPointsRoundTrip) {
    for (bool ortho : {false, true}) {
        auto* cam = MakeCamera(ortho);
        const Vector3 points[] = {{0, 0, 0}, {5, -2, 7}, {-4, 3, 1}};
        for (const Vector3& p : points) {
            // The z of a screen point is the depth in front of the camera, and this is what lets
            // ScreenToWorldPoint recover the full position.
            const Vector3 screen = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(screen), p);
            const Vector3 viewport = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(viewport), p);
            ExpectNear(cam->ViewportToScreenPoint(viewport), screen);
        }
        // A point straight ahead sits in the middle of the screen at its distance.
        const Vector3 ahead = cam->GetTransform()->Position() + cam->GetTransform()->Forward() * 8.0f;
        ExpectNear(cam->WorldToScreenPoint(ahead), Vector3(400, 300, 8));
        // Destroy is carried out during the step, so the frame below clears this camera away
        // before the next pass makes another with the same tag.
        Destroy(cam->GetGameObject());
        StepFrames(1);
    }
}

TEST_F(RenderingTest, ScreenEdgesMatchTheViewSize) {
    auto* cam = MakeCamera(true);
    // The identity rotation, with w given first. The camera then looks along +z from the origin,
    // so the depth of 5 is also the expected world z.
    cam->GetTransform()->SetRotation(Quaternion(1, 0, 0, 0));
    cam->GetTransform()->SetPosition(Vector3(0));
    // Orthographic: the top edge is OrthographicSize above the centre, the right edge that times the aspect.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(800, 600, 5)), Vector3(12.0f * 800 / 600, 12, 5));
    cam->Orthographic = false;
    cam->FieldOfView = 90.0f;
    // The field of view is the full vertical angle: half of 90 is 45 degrees, whose tangent is 1,
    // so at depth 5 the top edge is 5 above the centre.
    ExpectNear(cam->ScreenToWorldPoint(Vector3(400, 600, 5)), Vector3(0, 5, 5));
    EXPECT_FLOAT_EQ(cam->Aspect(), 800.0f / 600.0f);
    EXPECT_EQ(cam->PixelWidth(), 800);

    // With a target texture the size comes from the texture instead of the screen: 256 / 128 gives
    // an aspect of 2.
    cam->TargetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->PixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
}

TEST_F(RenderingTest, RayThroughTheScreenCentreFollowsTheView) {
    for (bool ortho : {false, true}) {
        auto* cam = MakeCamera(ortho);
        const Ray ray = cam->ScreenPointToRay(Vector3(400, 300, 0));
        ExpectNear(ray.Direction(), cam->GetTransform()->Forward());
        // Rays start on the near plane, not at the camera's position.
        ExpectNear(ray.Origin(), cam->GetTransform()->Position() + cam->GetTransform()->Forward() * cam->NearClipPlane);
        // A ray through any screen point passes through the world point it shows.
        const Ray corner = cam->ScreenPointToRay(Vector3(100, 500, 0));
        // The 20 is a depth along the view, not a length along the ray, so only directions are
        // compared. It lies beyond the near plane, which keeps toShown from being zero and safe to
        // normalize.
        const Vector3 shown = cam->ScreenToWorldPoint(Vector3(100, 500, 20));
        const Vector3 toShown = shown - corner.Origin();
        ExpectNear(glm::normalize(toShown), corner.Direction());
        Destroy(cam->GetGameObject());
        StepFrames(1);
    }
}

TEST_F(RenderingTest, MainCameraIsTheEnabledOneTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // An enabled camera without the tag does not become the main one, even when it is the only
    // camera.
    auto* other = GameObject::Create("Minimap")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* main = MakeCamera(false);
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    // With the tagged camera disabled there is no main camera at all; the untagged one does not
    // step in.
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    main->SetEnabled(true);
    Destroy(main->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras()[0], other);
}

TEST_F(RenderingTest, CameraTweensRunAndDieWithTheCamera) {
    auto* cam = MakeCamera(true);
    DOOrthoSize(cam, 18.0f, 1.0f);
    DOFieldOfView(cam, 15.0f, 1.0f);
    // Runs past the one-second length, so both tweens have landed exactly on their end values.
    // They drive different fields of one camera side by side.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(cam->OrthographicSize, 18.0f);
    EXPECT_FLOAT_EQ(cam->FieldOfView, 15.0f);
    DOOrthoSize(cam, 42.0f, 2.0f);
    StepFrames(2);
    // Only the tween still running is killed; the two finished ones no longer count.
    EXPECT_EQ(DOKill(cam), 1);
    DOOrthoSize(cam, 10.0f, 2.0f);
    // The camera goes while its tween has most of its two seconds left. The tween must end with
    // it, or it would write into a destroyed component.
    Destroy(cam->GetGameObject());
    StepFrames(3);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(RenderingTest, RendererOwnMaterialIsACopyOfTheShared) {
    auto shared = std::make_shared<Material>("Unlit");
    shared->SetName("Ground");
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call gives this renderer a copy of its own, named after the shared material.
    // Changes to the copy must show neither in the shared material nor on b, which still uses it.
    auto own = a->GetMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->Name(), "Ground (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);  // made once
    own->SetColor(Color::RED);
    EXPECT_EQ(shared->GetColor(), Color::WHITE);
    EXPECT_EQ(b->GetSharedMaterial(), shared);
    own->SetFloat("_EmissionPower", 2.0f);
    own->EnableKeyword("_EMISSION");
    EXPECT_TRUE(own->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(own->HasProperty("_EmissionPower"));
    EXPECT_FALSE(shared->HasProperty("_EmissionPower"));

    // A colour tween on the material, and a fade that dies with it.
    DOColor(own, Color(1, 0, 0, 0.5f), 0.5f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(own->GetColor().a, 0.5f);
    auto doomed = std::make_shared<Material>();
    auto fade = DOFade(doomed, 0.0f, 1.0f);
    // Drops the last outside reference. The tween must not keep the material alive itself, or the
    // fade would still be active after the next frame.
    doomed.reset();
    StepFrames(1);
    EXPECT_FALSE(fade.IsActive());
}

TEST_F(RenderingTest, RendererBoundsFollowTheTransform) {
    auto* go = GameObject::Create("box");
    go->GetTransform()->SetPosition(Vector3(10, 0, 0));
    go->GetTransform()->SetLocalScale(Vector3(2, 1, 1));
    auto* r = go->AddComponent<MeshRenderer>();
    // No local bounds are set, so the default unit box applies: scaled by (2, 1, 1) and moved to x
    // = 10.
    const Bounds b = r->WorldBounds();
    ExpectNear(b.Center(), Vector3(10, 0, 0));
    ExpectNear(b.Size(), Vector3(2, 1, 1));
}

// The world bounds are exactly the box around the eight local corners put through the world matrix,
// for turned, scaled, mirrored and parented objects, and follow a move, a reparenting and new bounds.
TEST_F(RenderingTest, RendererBoundsAreTheTransformedCornersExactly) {
    auto reference = [](const Renderer& r) {
        const Matrix4x4 world = r.GetTransform()->LocalToWorldMatrix();
        const Vector3 mn = r.LocalBounds.Min(), mx = r.LocalBounds.Max();
        // Starts as a zero-sized box on corner 0, the minimum corner. Starting from a box at the
        // origin would wrongly take the origin in.
        Bounds out(Vector3(world * Vector4(mn, 1.0f)), Vector3(0.0f));
        for (int i = 1; i < 8; ++i) {
            // The three low bits of i pick minimum or maximum per axis: i = 5 is binary 101, so
            // maximum x, minimum y and maximum z. Corner 0 is already in the box, so the loop runs
            // from 1 to 7.
            const Vector4 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z, 1.0f);
            out.Encapsulate(Vector3(world * corner));
        }
        return out;
    };
    auto* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition(Vector3(-3.3f, 0.7f, 12.9f));
    parent->GetTransform()->SetRotation(QuaternionMath::Euler(10, 33, -7));
    parent->GetTransform()->SetLocalScale(Vector3(1.5f, 0.75f, 1.1f));
    struct Case {
        Vector3 Position;
        Vector3 Euler;
        Vector3 Scale;
        Bounds Local;
        // Whether the object starts as a child of the shared parent; the loop later switches it to
        // the other state.
        bool Parented;
    };
    // The cases cover the identity, a turned box off its centre, large coordinates, mirrored axes
    // with a box of no height, and two children of a turned and scaled parent.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, Bounds(Vector3(0.0f), Vector3(1.0f)), false},
        {{10.1f, -2.3f, 7.7f}, {0, 45, 0}, {2, 1, 1}, Bounds(Vector3(0.1f, 0.9f, 0.0f), Vector3(0.6f, 1.8f, 0.6f)), false},
        {{1e4f, 3.0f, -1e4f}, {37, 101, -12}, {0.3f, 3.7f, 1.9f}, Bounds(Vector3(-2, 1, 0.5f), Vector3(4, 2, 1)), false},
        {{0.5f, 0.25f, -1.5f}, {90, 0, 180}, {-1, 2, -0.5f}, Bounds(Vector3(0.3f), Vector3(0.7f, 0.0f, 2.2f)), false},
        {{2.2f, 0.1f, -0.4f}, {-15, 260, 3}, {1, 1, 1}, Bounds(Vector3(0, 1, 0), Vector3(1.2f, 2, 1.2f)), true},
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, Bounds(Vector3(5, 0, 0), Vector3(1, 1, 1)), true},
    };
    for (const Case& c : cases) {
        auto* go = c.Parented ? parent->CreateChild("part") : GameObject::Create("part");
        go->GetTransform()->SetLocalPosition(c.Position);
        go->GetTransform()->SetLocalRotation(QuaternionMath::Euler(c.Euler));
        go->GetTransform()->SetLocalScale(c.Scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->LocalBounds = c.Local;
        // Compared without a tolerance, so a WorldBounds that does its arithmetic in another order
        // may differ in the last bit and fail. Each change below comes after the bounds were read,
        // so a box remembered from an earlier read would show up as stale.
        EXPECT_EQ(r->WorldBounds(), reference(*r)) << go->GetTransform()->Position().x;
        go->GetTransform()->SetLocalPosition(c.Position + Vector3(0.37f, -1.1f, 2.9f));
        EXPECT_EQ(r->WorldBounds(), reference(*r));
        // Moves the box of a child and must leave that of an unparented object alone. The parent
        // is shared, so its turn grows by 17 degrees with each case.
        parent->GetTransform()->Rotate(Vector3(0, 17, 0));
        EXPECT_EQ(r->WorldBounds(), reference(*r));
        // Swaps the state: children go to the root and the others go under the parent.
        go->GetTransform()->SetParent(c.Parented ? nullptr : parent->GetTransform());
        EXPECT_EQ(r->WorldBounds(), reference(*r));
        r->LocalBounds = Bounds(Vector3(1, 2, 3), Vector3(0.5f, 0.25f, 4));
        EXPECT_EQ(r->WorldBounds(), reference(*r));
    }
}

TEST_F(RenderingTest, QualityStepsStopAtTheEnds) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DEFAULT_LEVEL);
    EXPECT_EQ(QualitySettings::Names().size(), 6u);
    QualitySettings::SetQualityLevel(0, true);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // Six names give the levels 0 to 5; ten steps go past the end and must stop at 5.
    for (int i = 0; i < 10; ++i) QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    const int changes = QualitySettings::ChangeCount();
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::ChangeCount(), changes);  // nothing changed at the top
    // A level out of range is brought to the nearest end, here 5, with a warning in the log.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "out of range"));
    // Shortening the list pulls the current level in with it: 5 becomes 1, the last index of two
    // names.
    QualitySettings::SetNames({"Low", "High"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
}

TEST_F(RenderingTest, TerrainHeightsFromAGridAndAFunction) {
    EXPECT_EQ(Terrain::ActiveTerrain(), nullptr);
    auto* go = GameObject::Create("terrain");
    go->GetTransform()->SetPosition(Vector3(-50, 2, -50));
    auto* terrain = go->AddComponent<Terrain>();
    terrain->Size = Vector3(100, 10, 100);
    // Heights are fractions of Size.y, with x running fastest: each row is 0 at the west edge and
    // 1 at the east edge.
    terrain->SetHeights(2, 2, {0.0f, 1.0f, 0.0f, 1.0f});  // rises from west to east
    EXPECT_EQ(Terrain::ActiveTerrain(), terrain);
    // The terrain spans x from -50 to 50, so x = 0 is halfway: 0.5 * 10 = 5. The y of the query is
    // ignored, and the terrain's own y of 2 is not added.
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(0, 100, 0)), 5.0f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(-50, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(500, 0, 0)), 10.0f);  // clamped to the east edge
    // A broken position (a body that went NaN) or a size authored negative reads a height inside
    // the grid, never past it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a simple range clamp can let it through, and turning
    // it into a grid index is undefined. The expected 0 is the height at the west edge.
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(nan, 0, nan)), 0.0f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(std::numeric_limits<float>::infinity(), 0, 0)), 10.0f);
    // With a negative width the fraction at x = 0 would be 50 / -100 = -0.5, which falls before
    // the grid; the expected 0 is the height at its west edge.
    terrain->Size = Vector3(-100, 10, 100);
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(0, 0, 0)), 0.0f);
    terrain->Size = Vector3(100, 10, 100);
    // A 3 by 3 grid needs nine heights and gets one, so the call logs an error.
    terrain->SetHeights(3, 3, {1.0f});
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Terrain.SetHeights"));
    terrain->SetHeightFunction([](float x, float z) { return x * 0.1f + z; });
    // The function gets coordinates relative to the terrain: x is -40 + 50 = 10 and z is -49 + 50
    // = 1, so 10 * 0.1 + 1 = 2. The result is used as it is, not multiplied by Size.y.
    EXPECT_FLOAT_EQ(terrain->SampleHeight(Vector3(-40, 0, -49)), 2.0f);
    terrain->SetEnabled(false);
    EXPECT_EQ(Terrain::ActiveTerrain(), nullptr);
}

}  // namespace
