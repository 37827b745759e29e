/*
 * Gives the UI tests a screen of known size and short helpers for building canvases, images and
 * buttons on it. The helpers build on one another: a button is an image with a Button added, and
 * an image is a placed rectangle with an Image added. Because the size is fixed, tests can work
 * out screen points by hand, with (640, 360) as the middle.
 */
#pragma once

#include <string>

#include "platform/object/GameObject.h"
#include "platform/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/RectTransform.h"
#include "support/EngineFixture.h"

namespace quillon::testing {

// A 1280 x 720 screen with helpers that build canvases and controls.
class UiFixture : public EngineFixture {
protected:
    UiFixture() { platform::Screen::SetSize(1280, 720); }
    // The screen size is static state, so it is reset for the tests that run after this one.
    ~UiFixture() override { platform::Screen::ResetForTests(); }

    // Canvases with a higher sorting order lie on top. Pass false for `raycaster` to get a canvas
    // without a GraphicRaycaster.
    static platform::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true) {
        platform::GameObject* go = platform::CreateUiObject(name);
        auto* canvas = go->AddComponent<platform::Canvas>();
        canvas->SortingOrder = sortingOrder;
        if (raycaster) go->AddComponent<platform::GraphicRaycaster>();
        return go;
    }

    // A centred element at `position` (relative to the parent's centre) of `size`.
    static platform::RectTransform* MakeRect(platform::GameObject* parent, const std::string& name,
                                             platform::Vector2 position, platform::Vector2 size) {
        platform::GameObject* go = platform::CreateUiObject(name, parent);
        auto* rt = go->GetComponent<platform::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }

    static platform::Image* MakeImage(platform::GameObject* parent, const std::string& name,
                                      platform::Vector2 position, platform::Vector2 size) {
        return MakeRect(parent, name, position, size)->GetGameObject()->AddComponent<platform::Image>();
    }

    static platform::Button* MakeButton(platform::GameObject* parent, const std::string& name,
                                        platform::Vector2 position, platform::Vector2 size = {200, 80}) {
        platform::Image* image = MakeImage(parent, name, position, size);
        // The Button goes on the same object as its Image, so one game object carries both the
        // graphic and the control.
        return image->GetGameObject()->AddComponent<platform::Button>();
    }

    static platform::EventSystem* MakeEventSystem() {
        return platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    }

    // Screen point of the centre of the screen plus an offset.
    static platform::Vector2 Centre(platform::Vector2 offset = {0, 0}) { return platform::Vector2(640, 360) + offset; }
};

}  // namespace quillon::testing
