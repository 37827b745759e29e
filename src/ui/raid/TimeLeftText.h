#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// "<seconds> SECONDS TO GO!" of the running raid, set when shown.
class TimeLeftText : public platform::Behaviour {
    QUILLON_COMPONENT(TimeLeftText)

public:
    static void Reflect(platform::Reflection<TimeLeftText>& r);
    void OnEnable() override;
    static std::string Text(float secondsLeft);

    platform::Ref<platform::TextLabel> _text;
};

}  // namespace quillon
