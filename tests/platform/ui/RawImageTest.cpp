/*
 * Checks that a raw image can show a camera's target texture and that the camera then behaves as
 * if that texture were its screen. The first test shares one RenderTexture between camera and
 * image and reads the preferred size; the second reads the camera's pixel measures and projection,
 * then steps a frame to see whether the model in front of it counts as visible.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;

class RawImageTest : public quillon::testing::EngineFixture {};

// The minimap and the character preview show what a camera renders into its target texture.
TEST_F(RawImageTest, ShowsACamerasRenderTarget) {
    GameObject* camObject = GameObject::Create("PreviewCamera");
    Camera* camera = camObject->AddComponent<Camera>();
    camera->TargetTexture = std::make_shared<RenderTexture>(256, 128);

    GameObject* view = CreateUiObject("Preview");
    RawImage* image = view->AddComponent<RawImage>();
    image->Texture = camera->TargetTexture;
    ASSERT_TRUE(image->Texture->IsRenderTarget());
    EXPECT_EQ(image->PreferredSize(), Vector2(256.0f, 128.0f));
    // The preferred size follows the part shown: half of 256 by all of 128 gives 128 x 128.
    image->UvRect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(image->PreferredSize(), Vector2(128.0f, 128.0f));
}

// A camera drawing into a texture works in the texture's pixels, and what it sees counts as seen.
TEST_F(RawImageTest, ACameraDrawingIntoATextureMeasuresAndSeesThroughIt) {
    GameObject* camObject = GameObject::Create("PreviewCamera");
    camObject->GetTransform()->SetPosition({1000, 1000, 1000});
    Camera* camera = camObject->AddComponent<Camera>();
    camera->FieldOfView = 35.0f;
    camera->TargetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(camera->PixelWidth(), 256);
    EXPECT_EQ(camera->PixelHeight(), 128);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // This point lies straight ahead of the camera, so it must land in the middle of the 256 x 128
    // target, whatever the field of view.
    const Vector3 centre = camera->WorldToScreenPoint({1000, 1000, 1010});
    EXPECT_NEAR(centre.x, 128.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 64.0f, 1e-3f);

    GameObject* model = GameObject::Create("Presenter");
    model->GetTransform()->SetPosition({1000, 1000, 1010});
    auto* renderer = model->AddComponent<MeshRenderer>();
    StepFrames(1);
    EXPECT_TRUE(renderer->IsVisible());
}
