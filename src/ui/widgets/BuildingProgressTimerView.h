#pragma once

#include <optional>
#include <string>

#include "base/buildings/BuildStatus.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// The construction timer over a building: its name, the time left ("1h 5m 3s") and a progress bar.
class BuildingProgressTimerView : public platform::Behaviour {
    QUILLON_COMPONENT(BuildingProgressTimerView)

public:
    static void Reflect(platform::Reflection<BuildingProgressTimerView>& r);

    BuildingProgressTimerView() = default;
    BuildingProgressTimerView(const BuildingProgressTimerView& other)
        : Behaviour(other), Name(other.Name), Time(other.Time), Progress(other.Progress), Offset(other.Offset) {}

    platform::Ref<platform::TextLabel> Name;
    platform::Ref<platform::TextLabel> Time;
    platform::Ref<platform::Slider> Progress;
    platform::Vector3 Offset{0.0f, 2.0f, 0.0f};

    // A copy of the template under `parent`, showing `status`, turned to `rotation` and moved by
    // Offset along its own axes.
    static BuildingProgressTimerView* Create(const platform::Template& prefab, platform::Transform* parent,
                                             platform::Quaternion rotation, const std::string& name,
                                             const BuildStatus& status);
    // "<h>h <m>m <s>s" of a time span, leaving out zero hours and minutes (whole days are not shown).
    static std::string RemainingText(platform::TimeSpan remaining);

    void Start() override;
    void Update() override;
    void Dispose();

private:
    void Refresh();

    std::optional<BuildStatus> _status;
};

}  // namespace quillon
