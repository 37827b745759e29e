#pragma once

#include <utility>

#include "platform/content/Reflection.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/views/BaseView.h"

namespace quillon {

class BaseSpecialEncounter;
class SpecialEncounterType;

// The card of a special encounter (shown when it starts and when it is cleared): the type's
// icon, name and description and its reward texts "+{0}". Every widget may be absent.
class SpecialEncounterView : public BaseView<std::pair<BaseSpecialEncounter*, SpecialEncounterType*>> {
    QUILLON_COMPONENT(SpecialEncounterView)

public:
    static void Reflect(platform::Reflection<SpecialEncounterView>& r);

    void Populate(BaseSpecialEncounter* encounter, SpecialEncounterType* type) {
        BaseView::Populate({encounter, type});
    }

    platform::Ref<platform::Image> _image;
    platform::Ref<platform::TextLabel> _encounterName;
    platform::Ref<platform::TextLabel> _description;
    platform::Ref<platform::TextLabel> _goldReward;
    platform::Ref<platform::TextLabel> _orbReward;
    platform::Ref<platform::TextLabel> _mmrReward;

protected:
    void PopulateInternal(const std::pair<BaseSpecialEncounter*, SpecialEncounterType*>& data) override;
};

}  // namespace quillon
