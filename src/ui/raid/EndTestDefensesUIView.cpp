/*
 * Turns a star count and a damage fraction into a filled result screen through RaidResultText,
 * skipping each widget that is not set.
 */
#include "ui/raid/EndTestDefensesUIView.h"

namespace quillon {

void EndTestDefensesUIView::Reflect(platform::Reflection<EndTestDefensesUIView>& r) {
    r.Field("VictoryLoseText", &EndTestDefensesUIView::VictoryLoseText)
        .Field("TotalDamage", &EndTestDefensesUIView::TotalDamage)
        .Field("Button", &EndTestDefensesUIView::Button)
        .Field("Stars", &EndTestDefensesUIView::Stars);
}

// The victory flag is ignored: the header depends on stars alone, so 3 stars pick the last header
// entry even when victory is false.
void EndTestDefensesUIView::Populate(std::function<void()> OnClick, int stars, bool /*victory*/, float damage) {
    RaidResultText::ShowStars(Stars, stars);
    if (platform::TextLabel* header = VictoryLoseText.Get()) header->SetText(RaidResultText::Header(StarsToHeader, stars));
    if (platform::TextLabel* total = TotalDamage.Get()) total->SetText(RaidResultText::DamageText(damage));
    if (platform::Button* back = Button.Get()) back->OnClick.AddListener(std::move(OnClick));
}

void EndTestDefensesUIView::SetInteractable(bool interactable) {
    if (platform::Button* back = Button.Get()) back->SetInteractable(interactable);
}

// Destroys the whole game object, not just this component.
void EndTestDefensesUIView::Dispose() { platform::Destroy(GetGameObject()); }

}  // namespace quillon
