/*
 * Fills the raid result screen in one pass from values the caller has already worked out, and
 * wires its buttons to the caller's two callbacks. The view keeps no link to the raid.
 * SetInteractable can then lock or unlock all its buttons together, and either Dispose removes the
 * screen.
 */
#include "ui/raid/EndRaidUIView.h"

#include <algorithm>
#include <map>

#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "platform/math/Random.h"
#include "platform/text/TextFormat.h"
#include "raids/encounters/BossEncounterType.h"
#include "ui/widgets/IconSprite.h"
#include "ui/widgets/ResourceBarView.h"

namespace quillon {

void EndRaidUIView::Reflect(platform::Reflection<EndRaidUIView>& r) {
    r.Field("VictoryLoseText", &EndRaidUIView::VictoryLoseText)
        .Field("TotalDamage", &EndRaidUIView::TotalDamage)
        .Field("XP", &EndRaidUIView::XP)
        .Field("HPValue", &EndRaidUIView::HPValue)
        .Field("MMRValue", &EndRaidUIView::MMRValue)
        .Field("_bossMmrReward", &EndRaidUIView::_bossMmrReward)
        .Field("_bonusRewardObject", &EndRaidUIView::_bonusRewardObject)
        .Field("HPBar", &EndRaidUIView::HPBar)
        .Field("Resources", &EndRaidUIView::Resources)
        .Field("loseObject", &EndRaidUIView::loseObject)
        .Field("Button", &EndRaidUIView::Button)
        .Field("victoryObject", &EndRaidUIView::victoryObject)
        .Field("powerUpButtons", &EndRaidUIView::powerUpButtons)
        .Field("CharacterBust", &EndRaidUIView::CharacterBust)
        .Field("Stars", &EndRaidUIView::Stars);
}

// Call once per screen, since every call adds further click listeners. OnClick belongs to the back
// button alone, while OnContinue is shared by the power-up buttons.
void EndRaidUIView::Populate(CharacterInstance* instance, std::function<void()> OnClick, std::function<void()> OnContinue,
                             int stars, bool victory, float damage, int remainingHP, float hpNorm,
                             std::span<const ResourceAmountTuple> rewards, int mmr,
                             std::span<BossEncounterType* const> bossesWon, bool encounteredBosses) {
    // 1-3. A shown experience value (none is granted here), the bust, the stars and the header.
    if (platform::TextLabel* xp = XP.Get()) xp->SetText(std::to_string(platform::Random::Range(23, 147)));
    if (platform::Image* bust = CharacterBust.Get()) {
        // Without a character or its model the bust keeps the sprite from the layout.
        if (instance && instance->Model) bust->Sprite = IconSprite(instance->Model->FullBodyImage);
    }
    RaidResultText::ShowStars(Stars, stars);
    if (platform::TextLabel* header = VictoryLoseText.Get()) header->SetText(RaidResultText::Header(StarsToHeader, stars));
    // 4-6. Damage, health, MMR.
    if (platform::TextLabel* total = TotalDamage.Get()) total->SetText(RaidResultText::DamageText(damage));
    if (platform::TextLabel* hp = HPValue.Get()) hp->SetText(std::to_string(remainingHP));
    // Sets the bar without raising its change event, as this is display and not player input.
    if (platform::Slider* bar = HPBar.Get()) bar->SetValueWithoutNotify(hpNorm);
    if (platform::TextLabel* value = MMRValue.Get()) value->SetText(RaidResultText::SignedText(mmr));
    // 7. Rewards.
    for (std::size_t i = 0; i < Resources.size(); ++i) {
        ResourceBarView* bar = Resources[i].Get();
        if (!bar) continue;
        // Bars and rewards are matched by index. With three bars and two rewards the third bar is
        // hidden; rewards beyond the last bar are not shown.
        const bool shown = i < rewards.size();
        bar->GetGameObject()->SetActive(shown);
        // The cast drops any fraction of the amount.
        if (shown) bar->Initialize(rewards[i].Resource, static_cast<int>(rewards[i].Amount));
    }
    // 8-9. Buttons: back, and the power-ups in a random order, all going on to the next raid.
    if (platform::Button* back = Button.Get()) back->OnClick.AddListener(std::move(OnClick));
    // Sorting by a random key does the shuffling. A multimap keeps entries with equal keys, where
    // a map would lose one of the texts.
    std::multimap<float, std::string> shuffled;
    for (const std::string& text : TempPowerups) shuffled.emplace(platform::Random::Value(), text);
    auto text = shuffled.begin();
    for (const auto& ref : powerUpButtons) {
        platform::Button* button = ref.Get();
        if (!button) continue;
        // Copied, not moved, because every power-up button needs its own callback.
        button->OnClick.AddListener(OnContinue);
        // When the texts run out, the remaining buttons keep their label but still continue.
        if (text == shuffled.end()) continue;
        if (auto* label = button->GetGameObject()->GetComponentInChildren<platform::TextLabel>(true)) label->SetText(text->second);
        // Advances for each button given a turn, so no text appears twice unless the list repeats
        // it. A missing button is skipped earlier and uses up none.
        ++text;
    }
    // 10-12. Win or loss, the bosses cleared.
    if (platform::GameObject* lose = loseObject.Get()) lose->SetActive(!victory);
    if (platform::GameObject* win = victoryObject.Get()) win->SetActive(victory);
    if (platform::TextLabel* boss = _bossMmrReward.Get()) {
        // Boss MMR is totalled separately and not added to the mmr value shown above. Rewards of
        // 10 and 15 give 25 in green; a sum of 0 or less is white.
        int sum = 0;
        for (const BossEncounterType* type : bossesWon) {
            if (type) sum += type->Reward.MMR;
        }
        boss->SetText(RaidResultText::SignedText(sum));
        boss->SetColor(sum > 0 ? platform::Color(0, 1, 0, 1) : platform::Color(1, 1, 1, 1));
    }
    // Depends on bosses having been met, not beaten: meeting one without a win still shows the
    // bonus object, with a sum of 0.
    if (platform::GameObject* bonus = _bonusRewardObject.Get()) bonus->SetActive(encounteredBosses);
}

// Covers the same buttons that Populate wires, so a caller can block both ways off the screen at
// once.
void EndRaidUIView::SetInteractable(bool interactable) {
    if (platform::Button* back = Button.Get()) back->SetInteractable(interactable);
    for (const auto& ref : powerUpButtons) {
        if (platform::Button* button = ref.Get()) button->SetInteractable(interactable);
    }
}

// Destroys the whole game object, not just this component, so the caller must not use the view
// afterwards.
void EndRaidUIView::Dispose() { platform::Destroy(GetGameObject()); }

// The same removal after a delay; until then the screen stays up and its buttons keep their state,
// so call SetInteractable first if presses should stop.
void EndRaidUIView::Dispose(float time) { platform::Destroy(GetGameObject(), time); }

}  // namespace quillon
