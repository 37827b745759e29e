#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/rendering/Camera.h"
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
    image->UvRect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(image->PreferredSize(), Vector2(128.0f, 128.0f));
}
