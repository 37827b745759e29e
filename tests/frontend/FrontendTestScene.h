/*
 * Gives frontend tests a scene whose colours and positions are known in advance, so that they can
 * compare single pixels or aim pointer input at a known spot. BuildScene puts together camera,
 * box, canvas and button; tests that need less call MakeCamera and MakeShape themselves.
 * BoxOnScreen and ButtonOnScreen then turn the layout into screen points with the origin at the
 * bottom left, which PixelAt reads and ShadeOf compares with the colours below.
 */
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/ScreenPixels.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/Renderer.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon::testing {

// A phone-shaped screen with a known scene: a dark blue background seen by the main camera, a red
// box in the upper half and a green "Play" button in the lower half of an overlay canvas.
class FrontendFixture : public UiFixture {
protected:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;
    // Each of the three colours has a different strongest channel, the one ShadeOf scales by, so
    // none of them passes as a shade of another.
    static inline const platform::Color BACKGROUND{0.1f, 0.1f, 0.25f, 1.0f};
    static inline const platform::Color BOX{0.9f, 0.1f, 0.1f, 1.0f};
    static inline const platform::Color BUTTON{0.1f, 0.75f, 0.25f, 1.0f};
    // On the 540 x 960 screen the button's centre is (270, 230), so it covers x 150 to 390 and y
    // 180 to 280.
    static constexpr platform::Vector2 BUTTON_OFFSET{0.0f, -250.0f};  // from the screen's centre
    static constexpr platform::Vector2 BUTTON_SIZE{240.0f, 100.0f};

    FrontendFixture() { platform::Screen::SetSize(WIDTH, HEIGHT); }

    // The default stands 10 units in front of the origin and looks along +z. Every camera made
    // here gets the MainCamera tag, so a test that adds a second one has to retag it.
    platform::Camera* MakeCamera(platform::Vector3 position = {0.0f, 0.0f, -10.0f}) {
        platform::GameObject* go = platform::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->GetTransform()->SetPosition(position);
        auto* camera = go->AddComponent<platform::Camera>();
        camera->ClearFlags = platform::CameraClearFlags::SolidColor;
        camera->BackgroundColor = BACKGROUND;
        return camera;
    }

    static platform::MeshRenderer* MakeShape(const std::string& name, platform::RendererShape shape,
                                             platform::Vector3 position, float size, platform::Color colour) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->GetTransform()->SetLocalScale(platform::Vector3(size));
        auto* r = go->AddComponent<platform::MeshRenderer>();
        r->Shape = shape;
        // Each shape has a material of its own, so colouring one leaves the others alone.
        auto material = std::make_shared<platform::Material>();
        material->SetColor(colour);
        r->SetSharedMaterial(material);
        return r;
    }

    // The scene: camera, box and a canvas with the button (and its label). Returns the button.
    platform::Button* BuildScene() {
        MakeCamera();
        box_ = MakeShape("Box", platform::RendererShape::Cube, {0.0f, 2.0f, 0.0f}, 3.0f, BOX);
        MakeEventSystem();
        platform::GameObject* canvas = MakeCanvas("Canvas");
        platform::Button* button = MakeButton(canvas, "Play", BUTTON_OFFSET, BUTTON_SIZE);
        button->GetGameObject()->GetComponent<platform::Image>()->SetColor(BUTTON);
        platform::GameObject* labelGo = platform::CreateUiObject("Label", button->GetGameObject());
        labelGo->GetComponent<platform::RectTransform>()->StretchToParent();
        auto* label = labelGo->AddComponent<platform::TextLabel>();
        label->SetText("Play");
        label->FontSize = 40;
        label->Alignment = platform::TextAlignment::Center;
        // The label covers the whole button, so it is kept out of pointer hits and leaves them to
        // the button's image.
        label->RaycastTarget = false;
        return button;
    }

    // Where the middle of the box's front face shows, in engine screen pixels.
    platform::Vector2 BoxOnScreen() const {
        // The box is 3 units wide around z = 0, so its front face lies at z = -1.5. Needs a main
        // camera, so MakeCamera or BuildScene must have run.
        const platform::Vector3 p = platform::Camera::Main()->WorldToScreenPoint({0.0f, 2.0f, -1.5f});
        return {p.x, p.y};
    }
    static platform::Vector2 ButtonOnScreen(platform::Vector2 offset = {0.0f, 0.0f}) {
        return platform::Vector2(WIDTH / 2.0f, HEIGHT / 2.0f) + BUTTON_OFFSET + offset;
    }

    // These forward to the free functions of the same name. The qualifier is needed: a plain
    // PixelAt would find this member and call itself without end. Here testing:: means
    // quillon::testing, and ::testing is GoogleTest.
    static platform::Color PixelAt(SDL_Surface* s, platform::Vector2 p) { return testing::PixelAt(s, p); }
    static ::testing::AssertionResult ShadeOf(platform::Color c, platform::Color expected, float darkest = 0.45f) {
        return testing::ShadeOf(c, expected, darkest);
    }

    // Stays null until BuildScene runs; a plain pointer that does not own the renderer.
    platform::MeshRenderer* box_ = nullptr;
};

}  // namespace quillon::testing
