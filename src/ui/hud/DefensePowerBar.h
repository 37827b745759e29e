#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

class BotGeneration;

// How well the player's barracks hold against raiders of the player's own strength: the share
// of gold a raid would steal, s = clamp((d + 0.2) x 2, 0, 1) for the difference d between the
// player's progression and the barracks' (the raid side's opponent generation); the bar shows
// 1 - s and the label s as a percentage ("###%", so a share of 0 shows "%" alone). Updated when
// the scene starts and after every building upgrade.
class DefensePowerBar : public platform::Behaviour {
    QUILLON_COMPONENT(DefensePowerBar)

public:
    static void Reflect(platform::Reflection<DefensePowerBar>& r);

    platform::Ref<platform::Slider> Progress;
    platform::Ref<platform::TextLabel> StolenPercentageAverage;
    platform::Ref<BotGeneration> BotGenerator;
    // The scene's attack director; kept for the scene, not read.
    platform::Ref<platform::GameObject> AttackedDirector;

    // The stolen share for a progression difference.
    static float StolenShare(float difference);
    // The share as the label shows it: "###" then "%" ("%" alone below half a percent).
    static std::string StolenText(float share);
    void UpdateBar();

    void Start() override;
};

}  // namespace quillon
