/*
 * Fills a card's widgets from an upgrade and colours them by tier. Populate is the entry point: it
 * writes icon and texts, switches the ability objects, hands the colouring to ChangeTier, and
 * finally switches the unlock objects. Widget references are resolved one at a time, so a card
 * that lacks some of them still shows the rest.
 */
#include "raids/levelup/UpgradeCard.h"

#include <stdexcept>
#include <string>

#include "base/abilities/AbilityModel.h"
#include "core/upgrades/Upgrade.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/object/GameObject.h"
#include "ui/abilities/AbilityInfoView.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void UpgradeCard::Reflect(platform::Reflection<UpgradeCard>& r) {
    r.Field("Icon", &UpgradeCard::Icon)
        .Field("Header", &UpgradeCard::Header)
        .Field("Description", &UpgradeCard::Description)
        .Field("_abilityInfoView", &UpgradeCard::_abilityInfoView)
        .Field("_abilityInfoObjects", &UpgradeCard::_abilityInfoObjects)
        .Field("_abilityUnlockObjects", &UpgradeCard::_abilityUnlockObjects)
        .Field("Frame", &UpgradeCard::Frame)
        .Field("RarityFrame", &UpgradeCard::RarityFrame)
        .Field("HeaderFrame", &UpgradeCard::HeaderFrame)
        .Field("RarityColor0", &UpgradeCard::RarityColor0)
        .Field("RarityColor1", &UpgradeCard::RarityColor1)
        .Field("RarityColor2", &UpgradeCard::RarityColor2)
        .Field("OnSelected", &UpgradeCard::OnSelected);
}

void UpgradeCard::Populate(const Upgrade* upgrade) {
    if (!upgrade) return;
    if (platform::Image* icon = Icon.Get()) icon->Sprite = IconSprite(upgrade->Icon);
    if (platform::TextLabel* header = Header.Get()) header->SetText(upgrade->Name);
    if (platform::TextLabel* description = Description.Get()) description->SetText(upgrade->Description);
    // Null both when the upgrade has no associated ability and when that ability is of another
    // kind; either way the card counts as having none.
    auto* ability = dynamic_cast<AbilityModel*>(upgrade->AssociatedAbility);
    const bool hasAbility = ability != nullptr;
    if (AbilityInfoView* card = _abilityInfoView.Get(); card && ability) card->PopulateModel(ability);
    // Set in both directions, because a reused card may still show the objects of its previous
    // upgrade.
    for (const auto& object : _abilityInfoObjects) {
        if (platform::GameObject* o = object.Get()) o->SetActive(hasAbility);
    }
    // Throws for a tier above 2. By then the texts and ability objects are already updated, while
    // the unlock objects below still have their former state.
    ChangeTier(upgrade->Tier);
    const bool unlock = UpgradeExt::IsUnlock(*upgrade);
    for (const auto& object : _abilityUnlockObjects) {
        if (platform::GameObject* o = object.Get()) o->SetActive(unlock);
    }
}

void UpgradeCard::ChangeTier(std::uint8_t tier) {
    // Looked up before any widget is touched, so an invalid tier leaves the card's colours as they
    // were.
    const platform::Color color = GetTierColor(tier);
    if (platform::Image* frame = Frame.Get()) frame->SetColor(color);
    if (platform::Image* rarity = RarityFrame.Get()) {
        // Tier 0 hides the rarity frame altogether; tiers 1 and 2 show it in their colour.
        rarity->GetGameObject()->SetActive(tier != 0);
        rarity->SetColor(color);
    }
    if (platform::TextLabel* header = Header.Get()) header->SetColor(color);
}

platform::Color UpgradeCard::GetTierColor(std::uint8_t tier) const {
    switch (tier) {
        case 0: return RarityColor0;
        case 1: return RarityColor1;
        case 2: return RarityColor2;
        default: throw std::out_of_range("UpgradeCard: tier " + std::to_string(tier) + " has no colour (0, 1 or 2)");
    }
}

}  // namespace quillon
