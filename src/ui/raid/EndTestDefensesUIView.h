/*
 * Holds the widget references of a result screen, which Populate fills, and a header table that
 * starts as a copy of the shared one.
 */
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/raid/RaidResultText.h"

namespace quillon {

// The result screen of a test of the own defences: stars, header, damage and the back button.
class EndTestDefensesUIView : public platform::Behaviour {
    QUILLON_COMPONENT(EndTestDefensesUIView)

public:
    static void Reflect(platform::Reflection<EndTestDefensesUIView>& r);

    void Populate(std::function<void()> OnClick, int stars, bool victory, float damage);
    void SetInteractable(bool interactable);
    void Dispose();

    platform::Ref<platform::TextLabel> VictoryLoseText;
    platform::Ref<platform::TextLabel> TotalDamage;
    platform::Ref<platform::Button> Button;
    // Order matters: the image at index i is shown when i is below the star count, so 2 stars
    // light indexes 0 and 1.
    std::vector<platform::Ref<platform::Image>> Stars;
    // Not registered in Reflect.
    std::array<std::string, 4> StarsToHeader = RaidResultText::STARS_TO_HEADER;
};

}  // namespace quillon
