/*
 * Binds each content field name to the member that holds it, so that reflection can reach an
 * encounter type's icon, texts, timing override and reward by name.
 */
#include "raids/encounters/SpecialEncounterType.h"

namespace quillon {

void SpecialEncounterType::Reflect(platform::Reflection<SpecialEncounterType>& r) {
    r.Field("Icon", &SpecialEncounterType::Icon)
        .Field("Name", &SpecialEncounterType::Name)
        .Field("Description", &SpecialEncounterType::Description)
        .Field("UseEncounterTimeOverride", &SpecialEncounterType::UseEncounterTimeOverride)
        .Field("EncounterTimeOverride", &SpecialEncounterType::EncounterTimeOverride)
        .Field("Reward", &SpecialEncounterType::Reward);
}

}  // namespace quillon
