#pragma once

#include <SDL.h>

#include <memory>
#include <string>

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
    static inline const platform::Color BACKGROUND{0.1f, 0.1f, 0.25f, 1.0f};
    static inline const platform::Color BOX{0.9f, 0.1f, 0.1f, 1.0f};
    static inline const platform::Color BUTTON{0.1f, 0.75f, 0.25f, 1.0f};
    static constexpr platform::Vector2 BUTTON_OFFSET{0.0f, -250.0f};  // from the screen's centre
    static constexpr platform::Vector2 BUTTON_SIZE{240.0f, 100.0f};

    FrontendFixture() { platform::Screen::SetSize(WIDTH, HEIGHT); }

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
        label->RaycastTarget = false;
        return button;
    }

    // Where the middle of the box's front face shows, in engine screen pixels.
    platform::Vector2 BoxOnScreen() const {
        const platform::Vector3 p = platform::Camera::Main()->WorldToScreenPoint({0.0f, 2.0f, -1.5f});
        return {p.x, p.y};
    }
    static platform::Vector2 ButtonOnScreen(platform::Vector2 offset = {0.0f, 0.0f}) {
        return platform::Vector2(WIDTH / 2.0f, HEIGHT / 2.0f) + BUTTON_OFFSET + offset;
    }

    // The colour of a surface pixel at an engine screen point (origin bottom left).
    static platform::Color PixelAt(SDL_Surface* s, platform::Vector2 p) {
        const int x = static_cast<int>(p.x);
        const int y = s->h - 1 - static_cast<int>(p.y);
        Uint32 value = 0;
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, s->format, &r, &g, &b);
        return platform::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    }
    // Whether `c` is `expected` lit somewhere between `darkest` and full.
    static ::testing::AssertionResult ShadeOf(platform::Color c, platform::Color expected, float darkest = 0.45f) {
        const float k = expected.r >= expected.g && expected.r >= expected.b ? c.r / expected.r
                        : expected.g >= expected.b                           ? c.g / expected.g
                                                                             : c.b / expected.b;
        const float tolerance = 0.05f;
        const bool ok = k >= darkest && k <= 1.0f + tolerance && std::abs(c.r - expected.r * k) < tolerance &&
                        std::abs(c.g - expected.g * k) < tolerance && std::abs(c.b - expected.b * k) < tolerance;
        if (ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << c.ToString() << " is no shade of " << expected.ToString();
    }

    platform::MeshRenderer* box_ = nullptr;
};

}  // namespace quillon::testing
