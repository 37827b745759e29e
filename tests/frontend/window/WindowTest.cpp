/*
 * Draws a small engine scene in a real SDL window, reads the picture back from a PNG and compares
 * single pixels with the expected colours, or feeds SDL events in and checks what the UI did.
 * SetUp opens the window; a test then builds its scene, creates the runner over window and engine,
 * and steps it with Frames. Input is pushed to SDL's event queue before the frames that should see
 * it. Engine screen points have y going up from the bottom left, and the helpers convert where SDL
 * counts from the top.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "frontend/DesktopRunner.h"
#include "frontend/DesktopWindow.h"
#include "frontend/FrontendTestScene.h"
#include "platform/ui/Canvas.h"
#include "platform/rendering/Texture.h"
#include "platform/ui/graphics/RawImage.h"
#include "platform/ui/controls/InputField.h"

using namespace quillon::platform;
using quillon::frontend::DesktopRunner;
using quillon::frontend::DesktopWindow;
using quillon::frontend::WindowSettings;
using quillon::testing::FrontendFixture;

namespace {

namespace fs = std::filesystem;

// A real window on the display (the test runs under xvfb-run); skipped where none can be opened.
class WindowTest : public FrontendFixture {
protected:
    void SetUp() override {
        std::string why;
        WindowSettings settings;
        settings.Width = WIDTH;
        settings.Height = HEIGHT;
        window_ = DesktopWindow::Open(settings, why);
        // A skip here leaves the test body out but TearDown still runs, with window_ null and dir_
        // empty.
        if (!window_) GTEST_SKIP() << "no window can be opened here (run under xvfb-run): " << why;
        dir_ = fs::temp_directory_path() / ("quillon-window-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The runner was built on a reference to the window, so it has to go first.
        runner_.reset();
        window_.reset();
        // The path is empty when SetUp skipped before choosing a directory.
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // A screenshot of the window, loaded back from its PNG (kept in $QUILLON_SHOT_DIR when set,
    // for looking at).
    SDL_Surface* Screenshot(const std::string& name) {
        const char* keep = std::getenv("QUILLON_SHOT_DIR");
        const fs::path file = (keep ? fs::path(keep) : dir_) / (name + ".png");
        std::string why;
        // These checks do not stop the test, because a fatal gtest assertion cannot be used in a
        // function that returns a value. Callers therefore assert that the surface is not null,
        // and they free it with SDL_FreeSurface.
        EXPECT_TRUE(DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
        SDL_Surface* shot = IMG_Load(file.c_str());
        EXPECT_NE(shot, nullptr) << IMG_GetError();
        return shot;
    }

    // Needs runner_ to be set. Each round advances by a fixed 1/60 second, so the result does not
    // hang on how fast the machine draws.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runner_->Frame(1.0 / 60.0);
            runner_->Present();
        }
    }
    // A synthesised left-button event at an engine screen point.
    void PushMouse(Uint32 type, Vector2 screen) {
        SDL_Event e;
        // SDL_Event is a union, so clearing all of it gives the fields not set below a known zero.
        std::memset(&e, 0, sizeof e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = SDL_GetWindowID(window_->Window());
            e.motion.x = static_cast<int>(screen.x);
            // SDL counts rows down from the top and the engine counts up from the bottom: engine y
            // 0 becomes HEIGHT - 1, the last row.
            e.motion.y = HEIGHT - 1 - static_cast<int>(screen.y);
        } else {
            e.button.windowID = SDL_GetWindowID(window_->Window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = static_cast<int>(screen.x);
            e.button.y = HEIGHT - 1 - static_cast<int>(screen.y);
        }
        // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a
        // negative number on failure. A failed assertion leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // Members are destroyed in reverse order, so with the window declared before the runner the
    // runner still goes first if TearDown has not reset them.
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<DesktopRunner> runner_;
    fs::path dir_;
};

TEST_F(WindowTest, AScreenshotShowsTheBoxAndTheButtonWhereTheyAre) {
    BuildScene();
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(3);
    const fs::path file = dir_ / "scene.png";
    std::string why;
    ASSERT_TRUE(DesktopWindow::SavePng(window_->Renderer(), file.string(), why)) << why;
    SDL_Surface* shot = IMG_Load(file.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    // The pixel reads below use screen points directly, which only works if the picture has the
    // size of the screen.
    ASSERT_EQ(shot->w, WIDTH);
    ASSERT_EQ(shot->h, HEIGHT);
    EXPECT_TRUE(ShadeOf(PixelAt(shot, BoxOnScreen()), BOX));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, ButtonOnScreen({-100.0f, 30.0f})), BUTTON, 0.99f));
    // Two opposite corners, 10 pixels in from the edges, show that neither the box nor the button
    // spills over the whole picture.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, {10.0f, 10.0f}), BACKGROUND, 0.99f));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, {WIDTH - 10.0f, HEIGHT - 10.0f}), BACKGROUND, 0.99f));
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, AWorldSpaceCanvasIsProjectedWithTheMainCamera) {
    BuildScene();
    // A health bar 2 x 0.3 units (200 x 30 canvas units at 0.01) below the box, half full, and one
    // behind the camera.
    auto makeBar = [this](const std::string& name, Vector3 position) {
        GameObject* go = MakeCanvas(name, 0, false);
        go->GetComponent<Canvas>()->Mode = RenderMode::WorldSpace;
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetSizeDelta({200.0f, 30.0f});
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(Vector3(0.01f));
        Image* back = MakeImage(go, "Back", {0.0f, 0.0f}, {200.0f, 30.0f});
        back->SetColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
        // Made after the backing and at the same size, so where it is filled it has to cover the
        // grey.
        Image* fill = MakeImage(go, "Fill", {0.0f, 0.0f}, {200.0f, 30.0f});
        fill->SetColor(Color(1.0f, 0.85f, 0.0f, 1.0f));
        fill->Type = Image::ImageType::Filled;
        fill->Method = Image::FillMethod::Horizontal;
        fill->FillOrigin = Image::ORIGIN_LEFT;
        // The bar spans x from -1 to 1, so half filled from the left leaves yellow from -1 to 0
        // and grey from 0 to 1. The samples at -0.9 and 0.9 lie well inside each half.
        fill->SetFillAmount(0.5f);
    };
    makeBar("Bar", {0.0f, -0.5f, -1.5f});
    makeBar("Behind", {0.0f, 0.0f, -12.0f});
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(3);
    SDL_Surface* shot = Screenshot("world-space-canvas");
    ASSERT_NE(shot, nullptr);
    const Camera* camera = Camera::Main();
    // Sampling through the camera's own projection keeps the expected points right if the camera
    // of the scene is moved.
    auto screen = [camera](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    };
    const Color yellow(1.0f, 0.85f, 0.0f, 1.0f);
    const Color grey(0.2f, 0.2f, 0.2f, 1.0f);
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({-0.9f, -0.5f, -1.5f})), yellow, 0.99f));  // the filled half
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({0.9f, -0.5f, -1.5f})), grey, 0.99f));     // the empty half
    // The bar reaches 0.15 above its centre, so 0.25 is 0.1 clear of its edge. In the next check
    // 1.15 is 0.15 past its right end.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({0.0f, -0.5f + 0.25f, -1.5f})), BACKGROUND, 0.99f));  // above it
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({1.15f, -0.5f, -1.5f})), BACKGROUND, 0.99f));         // beside it
    // World units are not screen pixels: nothing at the screen's bottom left.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, {1.0f, 1.0f}), BACKGROUND, 0.99f));
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, AWorldSpaceCanvasBehindTheBoxIsHiddenByItAndOneInFrontCoversIt) {
    BuildScene();  // the box: 3 units wide at (0, 2, 0)
    // Bars 8 x 0.5 units (800 x 50 canvas units at 0.01), one 3 units behind the box, one 3 in front.
    auto makeBar = [this](const std::string& name, Vector3 position, Color colour) {
        GameObject* go = MakeCanvas(name, 0, false);
        go->GetComponent<Canvas>()->Mode = RenderMode::WorldSpace;
        go->GetComponent<RectTransform>()->SetSizeDelta({800.0f, 50.0f});
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(Vector3(0.01f));
        // At this size and scale a bar reaches from x -4 to 4, wider than the box on both sides,
        // so one bar can be checked both where it meets the box and beside it.
        MakeImage(go, "Bar", {0.0f, 0.0f}, {800.0f, 50.0f})->SetColor(colour);
    };
    const Color behind(0.2f, 0.4f, 1.0f, 1.0f);
    const Color front(1.0f, 0.85f, 0.0f, 1.0f);
    makeBar("Behind", {0.0f, 2.6f, 3.0f}, behind);
    makeBar("Front", {0.0f, 0.9f, -3.0f}, front);
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(3);
    SDL_Surface* shot = Screenshot("world-space-depth");
    ASSERT_NE(shot, nullptr);
    const Camera* camera = Camera::Main();
    auto screen = [camera](Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return Vector2(p.x, p.y);
    };
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({0.0f, 2.6f, 3.0f})), BOX));          // the box hides the bar behind it
    // 3.5 is within the bar's half width of 4 but beyond the box's half width of 1.5.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({3.5f, 2.6f, 3.0f})), behind, 0.99f));  // which shows beside the box
    EXPECT_TRUE(ShadeOf(PixelAt(shot, screen({0.0f, 0.9f, -3.0f})), front, 0.99f));  // the bar in front covers it
    // A point 60 pixels higher, clear of the front bar, shows that the bar covers only its own
    // strip of the box.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, BoxOnScreen() + Vector2(0.0f, 60.0f)), BOX));
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, ARawImageShowsARenderTextureAndTheBoxStillShows) {
    BuildScene();
    // The sphere stands 100 units to the side of the scene, so its colour in the middle of the
    // monitor has to come through the side camera's texture.
    MakeShape("Aside", RendererShape::Sphere, {100, 0, 0}, 2.0f, BUTTON);
    Camera* side = MakeCamera({100, 0, -4});
    side->GetGameObject()->SetTag("Untagged");
    side->TargetTexture = std::make_shared<RenderTexture>(128, 128);
    side->BackgroundColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* raw = MakeRect(canvas, "Monitor", {0.0f, 150.0f}, {160.0f, 160.0f})->GetGameObject()->AddComponent<RawImage>();
    // Camera and image share one texture object: what the camera draws into it is what the image
    // shows, with no copying step in the test.
    raw->Texture = side->TargetTexture;
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(3);
    SDL_Surface* shot = Screenshot("render-texture");
    ASSERT_NE(shot, nullptr);
    // The monitor was placed 150 above the canvas centre, and this is the same place counted from
    // the bottom left.
    const Vector2 monitor(WIDTH / 2.0f, HEIGHT / 2.0f + 150.0f);
    EXPECT_TRUE(ShadeOf(PixelAt(shot, monitor), BUTTON));
    // The monitor's half side is 80, so 75 is 5 inside its corner. The sphere does not reach
    // there, and the side camera's own background colour shows instead.
    EXPECT_TRUE(ShadeOf(PixelAt(shot, monitor + Vector2(75.0f, 75.0f)), Color(0.9f, 0.9f, 0.9f), 0.99f));
    EXPECT_TRUE(ShadeOf(PixelAt(shot, BoxOnScreen() + Vector2(0.0f, 120.0f)), BOX));
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, AMouseClickOnTheButtonRunsItsClickListenerOnce) {
    Button* button = BuildScene();
    int clicks = 0;
    button->OnClick.AddListener([&clicks] { ++clicks; });
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(2);
    PushMouse(SDL_MOUSEMOTION, ButtonOnScreen());
    PushMouse(SDL_MOUSEBUTTONDOWN, ButtonOnScreen());
    Frames(1);
    // The press alone must not count; the click comes with the release over the same button.
    EXPECT_EQ(clicks, 0);
    PushMouse(SDL_MOUSEBUTTONUP, ButtonOnScreen());
    Frames(2);
    EXPECT_EQ(clicks, 1);

    // A press on the button released elsewhere is no click.
    PushMouse(SDL_MOUSEBUTTONDOWN, ButtonOnScreen());
    Frames(1);
    // The pointer is moved off before the release, as a real mouse would do, so the release
    // arrives over another place than the press.
    PushMouse(SDL_MOUSEMOTION, {20.0f, 900.0f});
    PushMouse(SDL_MOUSEBUTTONUP, {20.0f, 900.0f});
    Frames(2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, TextTypedInTheWindowGoesIntoTheFocusedInputField) {
    BuildScene();
    GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const Vector2 at{0.0f, 200.0f};  // from the screen's centre
    Image* box = MakeImage(canvas, "NameField", at, {300.0f, 60.0f});
    box->SetColor(Color(0.15f, 0.15f, 0.15f, 1.0f));
    auto* field = box->GetGameObject()->AddComponent<InputField>();
    GameObject* textGo = CreateUiObject("Text", box->GetGameObject());
    textGo->GetComponent<RectTransform>()->StretchToParent();
    auto* text = textGo->AddComponent<TextLabel>();
    // The label is stretched over the whole box. With its raycast target off, a press there goes
    // to the box that carries the field.
    text->RaycastTarget = false;
    field->TextComponent = text;
    // The limit counts characters, not bytes: the name typed below has 6 characters in 7 bytes and
    // must fit whole.
    field->SetCharacterLimit(6);
    std::vector<std::string> submitted;
    field->OnSubmit.AddListener([&submitted](const std::string& t) { submitted.push_back(t); });
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    Frames(2);

    auto pushText = [](const char* utf8) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        // One byte less than the buffer is copied, and the cleared event supplies the closing zero
        // even for a text that is too long.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    auto pushKey = [](SDL_Scancode code, bool repeat = false) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            // A held key sends further key-down events without a key-up between them, so a repeat
            // is a single event.
            if (repeat && type == SDL_KEYUP) break;
            SDL_Event e;
            std::memset(&e, 0, sizeof e);
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.repeat = repeat ? 1 : 0;
            // Only the scancode is filled in and the key symbol stays 0, so the key has to be
            // recognised by its scancode.
            e.key.keysym.scancode = code;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    };

    // Typing before the field has the focus goes nowhere.
    pushText("lost");
    Frames(1);
    EXPECT_EQ(field->Text(), "");

    // The field was placed relative to the centre, while mouse events and pixel reads need points
    // from the bottom left.
    const Vector2 centre(WIDTH / 2.0f + at.x, HEIGHT / 2.0f + at.y);
    PushMouse(SDL_MOUSEMOTION, centre);
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    Frames(2);
    // Fatal, because none of the typing below means anything without the focus.
    ASSERT_TRUE(field->IsFocused());

    pushText("Zo\xC3\xAB");  // "Zoë": one character of two bytes
    // Two text events in one frame must both arrive, appended in the order they were queued.
    pushText("-le");
    Frames(1);
    EXPECT_EQ(field->Text(), "Zo\xC3\xAB-le");
    EXPECT_EQ(text->Text(), "Zo\xC3\xAB-le");
    pushText("xyz");  // past the limit of 6 characters
    pushKey(SDL_SCANCODE_BACKSPACE);
    pushKey(SDL_SCANCODE_BACKSPACE, true);  // held: the repeat erases too
    Frames(1);
    // "xyz" was dropped whole because the field was full, so the two erasures take "e" and "l"
    // from the name itself.
    EXPECT_EQ(field->Text(), "Zo\xC3\xAB-");
    pushKey(SDL_SCANCODE_BACKSPACE);
    Frames(1);
    // Erasing the dash leaves the two-byte character before it untouched.
    EXPECT_EQ(field->Text(), "Zo\xC3\xAB");
    pushKey(SDL_SCANCODE_RETURN);
    // Enter and this text are handled in the same frame, so the focus has to be lost while the
    // queue is still being worked through, not at the end of the frame.
    pushText("after");  // the field lost the focus with Enter
    Frames(1);
    EXPECT_EQ(submitted, std::vector<std::string>{"Zo\xC3\xAB"});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "Zo\xC3\xAB");

    // The field shows what was typed: white text on its dark box.
    SDL_Surface* shot = Screenshot("typed-text");
    ASSERT_NE(shot, nullptr);
    // Counts the nearly white points of the 300 x 60 field. The box colour of 0.15 is far below
    // the 0.8 asked of each channel, so only glyphs can count, and over 100 of the 18000 points is
    // more than a stray mark.
    int lit = 0;
    for (float y = centre.y - 30.0f; y < centre.y + 30.0f; y += 1.0f) {
        for (float x = centre.x - 150.0f; x < centre.x + 150.0f; x += 1.0f) {
            const Color c = PixelAt(shot, {x, y});
            lit += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 100);
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheRun) {
    BuildScene();
    runner_ = std::make_unique<DesktopRunner>(*window_, Engine());
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_QUIT;
    // Queued before Run starts, so it is waiting when the loop first looks for events.
    SDL_PushEvent(&e);
    quillon::frontend::DesktopRunSettings settings;
    settings.Seconds = 30.0;  // ended by the close long before
    std::string why;
    // Closing the window is a normal end: Run reports success and leaves no error to explain.
    EXPECT_TRUE(runner_->Run(settings, why)) << why;
    EXPECT_TRUE(runner_->CloseRequested());
    // At 30 seconds a run would draw far more frames, so this tells an early end from one by the
    // clock.
    EXPECT_LE(runner_->FramesDrawn(), 2);
}

}  // namespace
