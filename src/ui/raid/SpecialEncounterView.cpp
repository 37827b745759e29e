/*
 * Writes a special encounter type's icon, texts and rewards into a card. The encounter and its
 * type arrive together as one pair, packed by Populate. Only the type is read here, and each
 * widget is filled on its own, so an unset one does not hold back the others.
 */
#include "ui/raid/SpecialEncounterView.h"

#include "platform/text/TextFormat.h"
#include "raids/encounters/SpecialEncounterType.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void SpecialEncounterView::Reflect(platform::Reflection<SpecialEncounterView>& r) {
    r.Field("_image", &SpecialEncounterView::_image)
        .Field("_encounterName", &SpecialEncounterView::_encounterName)
        .Field("_description", &SpecialEncounterView::_description)
        .Field("_goldReward", &SpecialEncounterView::_goldReward)
        .Field("_orbReward", &SpecialEncounterView::_orbReward)
        .Field("_mmrReward", &SpecialEncounterView::_mmrReward);
}

void SpecialEncounterView::PopulateInternal(const std::pair<BaseSpecialEncounter*, SpecialEncounterType*>& data) {
    const SpecialEncounterType* type = data.second;
    // Without a type the card keeps whatever it showed before.
    if (!type) return;
    if (platform::Image* image = _image.Get()) image->Sprite = IconSprite(type->Icon);
    if (platform::TextLabel* name = _encounterName.Get()) name->SetText(type->Name);
    if (platform::TextLabel* description = _description.Get()) description->SetText(type->Description);
    // The plus sign is part of the format, so a reward of 25 reads "+25" and a reward of 0 still
    // reads "+0" instead of hiding its label.
    if (platform::TextLabel* gold = _goldReward.Get()) gold->SetText(platform::Format("+{0}", type->Reward.Gold));
    if (platform::TextLabel* orbs = _orbReward.Get()) orbs->SetText(platform::Format("+{0}", type->Reward.Orbs));
    if (platform::TextLabel* mmr = _mmrReward.Get()) mmr->SetText(platform::Format("+{0}", type->Reward.MMR));
}

}  // namespace quillon
