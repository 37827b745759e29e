/*
 * Fills a small stat card once from an ability instance. Nothing is subscribed, so later changes
 * to the ability show only after another Populate call.
 */
#include "ui/abilities/AbilityInfoUIView.h"

#include "base/abilities/AbilityInstance.h"
#include "base/abilities/AbilityModel.h"
#include "platform/text/TextFormat.h"
#include "ui/abilities/AbilityStatText.h"

namespace quillon {

void AbilityInfoUIView::Reflect(platform::Reflection<AbilityInfoUIView>& r) {
    r.Field("Icon", &AbilityInfoUIView::Icon)
        .Field("Name", &AbilityInfoUIView::Name)
        .Field("Damage", &AbilityInfoUIView::Damage)
        .Field("ResourceCost", &AbilityInfoUIView::ResourceCost)
        .Field("Range", &AbilityInfoUIView::Range);
}

// A null instance and an instance without a model are treated alike: the card keeps the texts it
// had. Each label is checked on its own, so a missing one skips only its own text.
void AbilityInfoUIView::Populate(const AbilityInstance* instance) {
    const AbilityModel* model = instance ? instance->Model : nullptr;
    if (!model) return;
    if (platform::TextLabel* label = Name.Get()) label->SetText(model->Name);
    if (platform::TextLabel* label = Damage.Get()) label->SetText(platform::ToString(model->Damage));
    if (platform::TextLabel* label = ResourceCost.Get()) label->SetText(platform::ToString(model->ResourceCost));
    if (platform::TextLabel* label = Range.Get()) label->SetText(AbilityRangeText(model->Range));
}

}  // namespace quillon
