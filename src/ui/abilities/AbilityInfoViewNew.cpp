/*
 * Writes an ability's icon, texts and stats into a card in a single pass. PopulateInstance unwraps
 * the instance and hands its model to PopulateModel, which does all the writing. No subscription
 * is kept, so the card is a snapshot until it is populated again.
 */
#include "ui/abilities/AbilityInfoViewNew.h"

#include "base/abilities/AbilityInstance.h"
#include "base/abilities/AbilityModel.h"
#include "platform/text/TextFormat.h"
#include "ui/abilities/AbilityStatText.h"
#include "ui/widgets/IconSprite.h"

namespace quillon {

void AbilityInfoViewNew::Reflect(platform::Reflection<AbilityInfoViewNew>& r) {
    r.Field("Icon", &AbilityInfoViewNew::Icon)
        .Field("Name", &AbilityInfoViewNew::Name)
        .Field("Description", &AbilityInfoViewNew::Description)
        .Field("Damage", &AbilityInfoViewNew::Damage)
        .Field("ResourceCost", &AbilityInfoViewNew::ResourceCost)
        .Field("Range", &AbilityInfoViewNew::Range);
}

// An instance whose model is null passes this check and is stopped by the one in PopulateModel.
void AbilityInfoViewNew::PopulateInstance(const AbilityInstance* instance) {
    if (instance) PopulateModel(instance->Model);
}

// Returning early leaves the previous ability on the card; nothing is cleared. A range of 0 reads
// Melee, as on the other stat card.
void AbilityInfoViewNew::PopulateModel(const AbilityModel* model) {
    if (!model) return;
    if (platform::TextLabel* label = Name.Get()) label->SetText(model->Name);
    if (platform::TextLabel* label = Description.Get()) label->SetText(model->Description);
    if (platform::TextLabel* label = Damage.Get()) label->SetText(platform::ToString(model->Damage));
    if (platform::TextLabel* label = ResourceCost.Get()) label->SetText(platform::ToString(model->ResourceCost));
    if (platform::TextLabel* label = Range.Get()) label->SetText(AbilityRangeText(model->Range));
    if (platform::Image* icon = Icon.Get()) icon->Sprite = IconSprite(model->Icon);
}

}  // namespace quillon
