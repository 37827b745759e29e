#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// The texts and stars both raid result screens show.
class RaidResultText {
public:
    RaidResultText() = delete;

    // The header by stars 0 .. 3.
    static inline const std::array<std::string, 4> STARS_TO_HEADER{"Loss", "Ouch", "Almost There...", "Victory!"};
    // The header for `stars`, clamped to 0 .. 3.
    static const std::string& Header(const std::array<std::string, 4>& headers, int stars);
    // "0%" for exactly 0, else the "###" text of damage x 100 followed by "%".
    static std::string DamageText(float damage);
    // "+12" above 0, else the plain number ("0", "-7").
    static std::string SignedText(int value);
    // Shows exactly the first `stars` images.
    static void ShowStars(std::span<const platform::Ref<platform::Image>> images, int stars);
};

}  // namespace quillon
