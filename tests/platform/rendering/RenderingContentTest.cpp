/*
 * Checks that fields set in content templates reach the components built from them: cameras,
 * renderers and terrain. Each test copies a template by path, picks a component by the name of its
 * part and compares the public fields. The expected numbers come from the templates, so an edit
 * there needs the matching edit here. The ASSERT lines end a test before a missing component is
 * dereferenced.
 */
#include <gtest/gtest.h>

#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/rendering/Terrain.h"
#include "support/EngineContentFixture.h"

namespace quillon::testing {
namespace {

using namespace quillon::platform;

class RenderingContentTest : public EngineContentFixture {};

TEST_F(RenderingContentTest, CamerasReadTheirViewAndTheMainCameraTag) {
    GameObject* rig = Copy("Templates/Camera");
    auto* main = Get<Camera>(rig, "Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->Orthographic);
    EXPECT_FLOAT_EQ(main->OrthographicSize, 7.5f);
    EXPECT_FLOAT_EQ(main->FieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(main->NearClipPlane, 0.1f);
    EXPECT_FLOAT_EQ(main->FarClipPlane, 300.0f);
    EXPECT_FLOAT_EQ(main->Depth, -1.0f);
    // A bit mask: 5 is binary 101, which selects layers 0 and 2.
    EXPECT_EQ(main->CullingMask, 5);
    EXPECT_EQ(main->ClearFlags, CameraClearFlags::SolidColor);
    // A colour byte of 0x20 is 32, and 32 / 255 is about 0.1255; the tolerance allows for rounding
    // in the conversion.
    EXPECT_NEAR(main->BackgroundColor.g, 0x20 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(main->ViewportRect.Width, 0.5f);
    EXPECT_EQ(Camera::Main(), main) << "the tag makes it the main camera";
    auto* overlay = Get<Camera>(rig, "Overlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->Orthographic) << "unset fields keep their defaults";
    EXPECT_EQ(overlay->ClearFlags, CameraClearFlags::Depth);
}

TEST_F(RenderingContentTest, RenderersAndTerrainReadTheirFields) {
    GameObject* props = Copy("Templates/Renderers");
    auto* crate = Get<MeshRenderer>(props, "Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->Shape, RendererShape::Cylinder);
    // Centre and size together give a box from y = 0 to y = 2, standing on the object's origin.
    EXPECT_EQ(crate->LocalBounds.Center(), Vector3(0, 1, 0));
    EXPECT_EQ(crate->LocalBounds.Size(), Vector3(2, 2, 2));
    EXPECT_EQ(crate->SortingOrder, 3);
    EXPECT_FALSE(crate->ShadowCasting);
    EXPECT_FALSE(crate->ReceiveShadows);

    auto* body = Get<SkinnedMeshRenderer>(props, "Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->MeshName, "Knight");
    EXPECT_TRUE(body->UpdateWhenOffscreen);

    auto* icon = Get<SpriteRenderer>(props, "Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->SpriteName, "gold");
    EXPECT_EQ(icon->GetColor(), Color(1, 0.5f, 0, 0.25f));
    EXPECT_TRUE(icon->FlipX);
    // Checked along with FlipX, as opposite values would show the two fields being swapped.
    EXPECT_FALSE(icon->FlipY);
    EXPECT_EQ(icon->Size, Vector2(2, 3));
    EXPECT_EQ(icon->SortingLayerName, "Front");

    auto* trail = Get<TrailRenderer>(props, "Trail");
    ASSERT_NE(trail, nullptr);
    EXPECT_FLOAT_EQ(trail->TrailTime, 0.4f);
    EXPECT_FALSE(trail->Emitting);
    EXPECT_FLOAT_EQ(trail->StartWidth, 0.3f);
    EXPECT_FLOAT_EQ(trail->EndWidth, 0.1f);

    auto* line = Get<LineRenderer>(props, "Line");
    ASSERT_NE(line, nullptr);
    // An ASSERT because reading position 1 below needs two points.
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(line->StartColor, Color(1, 0, 0, 1));
    EXPECT_FALSE(line->UseWorldSpace);
    EXPECT_TRUE(line->Loop);

    auto* ground = Get<Terrain>(props, "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->Size, Vector3(50, 10, 40));
}

}  // namespace
}  // namespace quillon::testing
