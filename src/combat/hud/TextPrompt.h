#pragma once

#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class Enemy;

// The elite banner: shows "<elite name> has joined the battle." and hides itself ShowTime game
// seconds after each time it is shown.
class TextPrompt : public platform::Behaviour {
    QUILLON_COMPONENT(TextPrompt)

public:
    static constexpr const char* ELITE_SUFFIX = " has joined the battle.";
    static void Reflect(platform::Reflection<TextPrompt>& r);

    void OnEnable() override;
    void ShowElite(Enemy* enemy);
    void Disable();

    platform::Ref<platform::TextLabel> Text;
    float ShowTime = 5.0f;

private:
    platform::Routine HideLater();
};

}  // namespace quillon
