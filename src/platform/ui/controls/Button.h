#pragma once

#include "platform/ui/controls/Selectable.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A control that raises OnClick when it is clicked (pressed and released over it) or submitted,
// while it is active and interactable. Listeners run in order: authored ones first, then those
// added by code; a listener that destroys the button's dialog does not stop the others (the
// dialog goes at the end of the frame).
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    QUILLON_COMPONENT(Button)

public:
    static void Reflect(Reflection<Button>& r);
    Button() = default;
    Button(const Button& other) = default;

    UiEvent<> OnClick;

    // Raises OnClick as a click would (nothing when inactive or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace quillon::platform
