/*
 * Stateless helpers that turn a star count and a damage fraction into display text and visible
 * star images.
 */
#include "ui/raid/RaidResultText.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/text/TextFormat.h"

namespace quillon {

const std::string& RaidResultText::Header(const std::array<std::string, 4>& headers, int stars) {
    // The clamp keeps the index inside the four entries: 5 stars read entry 3 and -1 reads entry
    // 0.
    return headers[static_cast<std::size_t>(std::clamp(stars, 0, 3))];
}

std::string RaidResultText::DamageText(float damage) {
    if (damage == 0) return "0%";
    return platform::ToString(damage * 100, "###") + "%";
}

std::string RaidResultText::SignedText(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

void RaidResultText::ShowStars(std::span<const platform::Ref<platform::Image>> images, int stars) {
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Also hides the remaining images, so a later call with fewer stars takes some away.
        if (platform::Image* image = images[i].Get()) image->GetGameObject()->SetActive(static_cast<int>(i) < stars);
    }
}

}  // namespace quillon
