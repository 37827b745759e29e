/*
 * Draws engine scenes with SDL's software renderer into a surface in memory and checks the colours
 * of chosen pixels. A test builds objects with the fixture's helpers, calls Draw to step the
 * engine one frame and render it, then reads points through At. Lit shapes are compared with the
 * default tolerance for darkness, while flat colours such as UI and background must match at 0.99
 * or more. Triangle and element counts from the drawer show what was left out or simplified.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>

#include "frontend/FontMetrics.h"
#include "frontend/FrameDrawer.h"
#include "frontend/FrontendTestScene.h"
#include "platform/math/QuaternionMath.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/rendering/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Mask.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/graphics/TextMetrics.h"

using namespace quillon::platform;
using quillon::frontend::FrameDrawer;
using quillon::testing::FrontendFixture;

namespace {

// Frames drawn by the software renderer into a plain surface: no display needed.
class SoftwareDrawTest : public FrontendFixture {
protected:
    // Each object is built on the one before: the renderer draws into the surface's memory, and
    // the drawer draws through the renderer.
    SoftwareDrawTest() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        drawer_ = std::make_unique<FrameDrawer>(renderer_);
    }
    ~SoftwareDrawTest() override {
        // Released in the reverse order of creation, so that neither the drawer nor the renderer
        // outlives what it draws with.
        drawer_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // One frame of the engine, then drawn.
    void Draw() {
        // The engine steps first, so the picture shows the state after this frame's updates.
        StepFrames(1);
        drawer_->Draw();
    }
    Color At(Vector2 p) const { return PixelAt(surface_, p); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FrameDrawer> drawer_;
};

TEST_F(SoftwareDrawTest, TheSceneShowsItsBoxButtonAndBackground) {
    BuildScene();
    Draw();
    EXPECT_TRUE(ShadeOf(At(BoxOnScreen()), BOX));
    // 100 pixels left of the centre is still inside the button, whose half width is 120, but clear
    // of the text in its middle.
    EXPECT_TRUE(ShadeOf(At(ButtonOnScreen({-100.0f, 0.0f})), BUTTON, 0.99f));
    EXPECT_TRUE(ShadeOf(At({5.0f, 5.0f}), BACKGROUND, 0.99f));
    // The two elements are the button's image and its label.
    EXPECT_EQ(drawer_->Ui().ElementCount(), 2);
}

TEST_F(SoftwareDrawTest, WithoutACameraTheScreenIsClearedAndTheUiStillDrawn) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Swatch", {0, 0}, {100, 100})->SetColor(BUTTON);
    Draw();
    EXPECT_TRUE(ShadeOf(At({WIDTH / 2.0f, HEIGHT / 2.0f}), BUTTON, 0.99f));
    // A corner far from the swatch: it must be dark although no camera has painted a background.
    const Color corner = At({2.0f, 2.0f});
    EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << corner.ToString();
}

TEST_F(SoftwareDrawTest, NearerShapesHideFartherOnesAndShapesBehindTheCameraAreNotDrawn) {
    MakeCamera();
    MakeShape("Far", RendererShape::Cube, {0, 0, 5}, 4.0f, Color::BLUE);
    MakeShape("Near", RendererShape::Sphere, {0, 0, 0}, 2.0f, BOX);
    MakeShape("Behind", RendererShape::Cube, {0, 0, -20}, 50.0f, Color::GREEN);
    Draw();
    const Vector3 centre = Camera::Main()->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(ShadeOf(At({centre.x, centre.y}), BOX));
    // This point is on the front face of the far cube, which spans z 3 to 7 and x -2 to 2. Seen
    // from the camera it lies at 1.6 / 13 = 0.12 from the middle, outside the sphere, which
    // reaches about 0.10.
    const Vector3 side = Camera::Main()->WorldToScreenPoint({1.6f, 0, 3});
    EXPECT_TRUE(ShadeOf(At({side.x, side.y}), Color::BLUE));
}

TEST_F(SoftwareDrawTest, EveryPrimitiveShapeDrawsInItsColour) {
    MakeCamera();
    const RendererShape shapes[] = {RendererShape::Cube, RendererShape::Sphere, RendererShape::Capsule,
                                    RendererShape::Cylinder, RendererShape::Quad};
    for (RendererShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        MeshRenderer* r = MakeShape("Shape", shape, {0, 0, 0}, 2.0f, BUTTON);
        Draw();
        const Vector3 centre = Camera::Main()->WorldToScreenPoint({0, 0, 0});
        EXPECT_TRUE(ShadeOf(At({centre.x, centre.y}), BUTTON));
        // Removed at once, so the next shape is not judged by the colour of the one before.
        Object::DestroyImmediate(r->GetGameObject());
    }
    // A plane lies flat (facing up): seen from above it fills the view.
    GameObject* plane = MakeShape("Plane", RendererShape::Plane, {0, -1, 0}, 1.0f, BUTTON)->GetGameObject();
    // From y = 8, turned 90 degrees about x, the camera looks straight down on the plane at y =
    // -1.
    Camera::Main()->GetTransform()->SetPositionAndRotation({0, 8, 0}, QuaternionMath::Euler(90, 0, 0));
    Draw();
    EXPECT_TRUE(ShadeOf(At({WIDTH / 2.0f, HEIGHT / 2.0f}), BUTTON));
    (void)plane;
}

TEST_F(SoftwareDrawTest, ShapesOutsideTheViewAreSkippedAndOnesReachingIntoItAreDrawn) {
    MakeCamera();
    // The camera 10 in front sees about 5.8 units up and 3.2 to each side at depth 10.
    struct Case {
        Vector3 Position;
        bool Drawn;
    };
    // The boxes reach 1 unit from their centre. At x = 4 the left face stands at x = 3, inside the
    // 3.2 visible; at x = 6 it stands at 5, and at y = 9 the bottom is at 8, both outside even at
    // the back of the box.
    const Case cases[] = {
        {{0, 0, 0}, true},     {{4.0f, 0, 0}, true},   // its left face reaches into the view
        {{6.0f, 0, 0}, false}, {{0, 9.0f, 0}, false}, {{0, 0, -12.0f}, false},  // beside, above, behind
        {{0, 0, 2000.0f}, false},                                             // beyond the far plane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position.x * 1000 + c.Position.y * 100 + c.Position.z);
        MeshRenderer* r = MakeShape("Box", RendererShape::Cube, c.Position, 2.0f, BOX);
        Draw();
        // The box is the only shape in the scene, so any triangle counted is its own.
        EXPECT_EQ(drawer_->World().TriangleCount() > 0, c.Drawn);
        // Two pixels from the right edge, where just the left face of this box can show.
        if (c.Position.x == 4.0f) {
            EXPECT_TRUE(ShadeOf(At({WIDTH - 2.0f, HEIGHT / 2.0f}), BOX));
        }
        Object::DestroyImmediate(r->GetGameObject());
    }
}

TEST_F(SoftwareDrawTest, RoundShapesSmallOnScreenUseFewerTrianglesAndKeepTheirColour) {
    MakeCamera();
    MeshRenderer* sphere = MakeShape("Ball", RendererShape::Sphere, {0, 0, 0}, 4.0f, BUTTON);
    Draw();
    const int near = drawer_->World().TriangleCount();
    // The distance grows from 10 to 160, so the ball appears 16 times smaller.
    sphere->GetTransform()->SetPosition({0, 0, 150.0f});
    Draw();
    const int far = drawer_->World().TriangleCount();
    // Rules out that the count fell because the ball was skipped altogether.
    EXPECT_GT(far, 0);
    EXPECT_LT(far, near);
    const Vector3 centre = Camera::Main()->WorldToScreenPoint({0, 0, 150.0f});
    EXPECT_TRUE(ShadeOf(At({centre.x, centre.y}), BUTTON));
}

TEST_F(SoftwareDrawTest, ARawImageShowsWhatACameraDrewIntoItsRenderTexture) {
    MakeCamera();
    // A green box far to the side, seen only by a second camera that draws into a texture.
    MakeShape("Aside", RendererShape::Cube, {100, 0, 0}, 2.0f, BUTTON);
    Camera* side = MakeCamera({100, 0, -4});
    // MakeCamera tagged this one as main too; without the change there would be two candidates for
    // the screen's camera.
    side->GetGameObject()->SetTag("Untagged");
    // The camera draws into this texture and not onto the screen; the raw image below is given the
    // same one.
    side->TargetTexture = std::make_shared<RenderTexture>(64, 64);
    side->BackgroundColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    auto* raw = MakeRect(canvas, "Monitor", {0, 0}, {200, 200})->GetGameObject()->AddComponent<RawImage>();
    raw->Texture = side->TargetTexture;
    Draw();
    const Vector2 mid(WIDTH / 2.0f, HEIGHT / 2.0f);
    EXPECT_TRUE(ShadeOf(At(mid), BUTTON));                                      // the box, in the picture
    // The image reaches 100 pixels from its middle, so 95 is just inside its corner. The green box
    // fills only about 58 of those 100, as its front face is 3 units from the side camera.
    EXPECT_TRUE(ShadeOf(At(mid + Vector2(95, 95)), Color(0.9f, 0.9f, 0.9f), 0.99f));  // its background
    EXPECT_TRUE(ShadeOf(At(mid + Vector2(0, 200)), BACKGROUND, 0.99f));          // the main view
}

TEST_F(SoftwareDrawTest, OrthographicCamerasDrawAtTheirSize) {
    Camera* camera = MakeCamera();
    camera->Orthographic = true;
    camera->OrthographicSize = 4.8f;  // 100 pixels per unit on a 960 pixel high screen
    MakeShape("Box", RendererShape::Cube, {0, 0, 0}, 2.0f, BOX);
    Draw();
    // The box reaches 1 unit, or 100 pixels, from the centre: 95 is inside and 105 outside.
    // Perspective would move this edge with the depth of the face.
    EXPECT_TRUE(ShadeOf(At({WIDTH / 2.0f + 95.0f, HEIGHT / 2.0f}), BOX));
    EXPECT_TRUE(ShadeOf(At({WIDTH / 2.0f + 105.0f, HEIGHT / 2.0f}), BACKGROUND, 0.99f));
}

TEST_F(SoftwareDrawTest, ParticlesShowAsPointsOfTheirStartColour) {
    MakeCamera();
    GameObject* go = GameObject::Create("Sparks");
    auto* system = go->AddComponent<ParticleSystem>();
    // No particles of the system's own may appear beside the one set here.
    system->Emission().Enabled = false;
    Particle spark;
    spark.StartColor = Color32(255, 235, 4, 255);
    spark.Position = Vector3(1, 1, 0);
    system->SetParticles(std::span<const Particle>(&spark, 1));
    // Calls the drawer directly and not Draw, so no engine frame passes between setting the
    // particle and drawing it.
    drawer_->Draw();
    const Vector3 p = Camera::Main()->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(ShadeOf(At({p.x, p.y}), Color(1.0f, 235 / 255.0f, 4 / 255.0f), 0.99f));
    // Ten pixels to the side the background shows again, so the particle covers a small spot only.
    EXPECT_TRUE(ShadeOf(At({p.x + 10, p.y}), BACKGROUND, 0.99f));
}

TEST_F(SoftwareDrawTest, FilledImagesShowOnlyTheirFilledPart) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    struct Case {
        Image::FillMethod Method;
        int Origin;
        float Amount;
        Vector2 Shown;   // offsets from the image's centre that show the colour
        Vector2 Hidden;  // and that do not
    };
    // The image reaches 100 pixels each way. A quarter from the left fills x -100 to -50, so -80
    // shows and 0 does not. Three quarters clockwise from the bottom pass left, top and right,
    // leaving the lower right quarter empty, where (40, -60) lies.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, 0.25f, {-80, 0}, {0, 0}},
        {Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, 0.25f, {80, 0}, {0, 0}},
        {Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, 0.5f, {0, -40}, {0, 40}},
        {Image::FillMethod::Radial360, Image::ORIGIN360_TOP, 0.5f, {40, 0}, {-40, 0}},  // clockwise from the top
        {Image::FillMethod::Radial360, Image::ORIGIN360_BOTTOM, 0.75f, {-40, 60}, {40, -60}},
    };
    Image* image = MakeImage(canvas, "Bar", {0, 0}, {200, 200});
    image->SetColor(BOX);
    image->Type = Image::ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Method) * 10 + c.Origin);
        image->Method = c.Method;
        image->FillOrigin = c.Origin;
        image->SetFillAmount(c.Amount);
        Draw();
        const Vector2 mid(WIDTH / 2.0f, HEIGHT / 2.0f);
        EXPECT_TRUE(ShadeOf(At(mid + c.Shown), BOX, 0.99f));
        // The lower limit of 0.5 makes this stricter: even a darkened trace of the colour fails.
        EXPECT_FALSE(ShadeOf(At(mid + c.Hidden), BOX, 0.5f));
    }
    // An amount of zero must draw nothing, even at the point that the first case showed filled.
    image->SetFillAmount(0.0f);
    Draw();
    EXPECT_FALSE(ShadeOf(At({WIDTH / 2.0f - 80.0f, HEIGHT / 2.0f}), BOX, 0.5f));
}

TEST_F(SoftwareDrawTest, MasksClipTheirChildrenAndGroupsFadeThem) {
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    Image* view = MakeImage(canvas, "View", {0, 0}, {100, 100});
    // The view is black, so white at a sampled point can come from the content alone.
    view->SetColor(Color(0, 0, 0, 1));
    view->GetGameObject()->AddComponent<RectMask2D>();
    Image* content = MakeImage(view->GetGameObject(), "Content", {0, 0}, {300, 300});
    content->SetColor(Color::WHITE);
    Draw();
    const Vector2 mid(WIDTH / 2.0f, HEIGHT / 2.0f);
    EXPECT_TRUE(ShadeOf(At(mid + Vector2(40, 40)), Color::WHITE, 0.99f));
    // The point is inside the content, which reaches 150 pixels, but outside the view, which
    // reaches 50.
    EXPECT_LT(At(mid + Vector2(100, 0)).r, 0.5f);  // outside the view: the content is cut away

    auto* group = view->GetGameObject()->AddComponent<CanvasGroup>();
    group->Alpha = 0.5f;
    Draw();
    const Color half = At(mid + Vector2(40, 40));
    // Half of white over half of black over the dark background.
    EXPECT_GT(half.r, 0.3f);
    // View and content are each drawn at half strength. For a background channel d the black view
    // leaves d / 2, and the white content makes it 0.5 + d / 4, which is 0.5 over black.
    EXPECT_LT(half.r, 0.7f);
}

TEST_F(SoftwareDrawTest, TextDrawsInItsColourWithRichTextColours) {
    std::string why;
    auto metrics = quillon::frontend::FontMetrics::Open(why);
    // A machine without a usable font skips the test and reports the reason; it does not fail.
    if (!metrics) GTEST_SKIP() << "no font: " << why;
    // These metrics are set for the whole process, so nothing between here and Reset may return
    // early, or later tests would measure text with this font.
    TextMetrics::Set(metrics);
    MakeEventSystem();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeRect(canvas, "Label", {0, 0}, {500, 200})->GetGameObject();
    auto* label = go->AddComponent<TextLabel>();
    label->FontSize = 80;
    label->SetText("<color=#FF0000>HH</color>HH");
    label->SetColor(Color::WHITE);
    Draw();
    // Where the glyphs fall depends on the font found, so the test counts pixels over the whole
    // screen and does not probe fixed points. Looking at every second pixel of every second row
    // reads a quarter of them.
    int red = 0, white = 0;
    for (int y = 0; y < HEIGHT; y += 2) {
        for (int x = 0; x < WIDTH; x += 2) {
            const Color c = At({static_cast<float>(x), static_cast<float>(y)});
            // The narrow limits leave out the blended edges of the letters, and white fails the
            // first test through its green channel.
            if (c.r > 0.9f && c.g < 0.2f) ++red;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    }
    TextMetrics::Reset();
    EXPECT_GT(red, 50);
    EXPECT_GT(white, 50);
}

}  // namespace
