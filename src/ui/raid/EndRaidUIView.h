#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "ui/raid/RaidResultText.h"

namespace quillon {

class BossEncounterType;
class CharacterInstance;
class ResourceBarView;

// The result screen of a normal raid: stars and header, damage, remaining health, MMR change,
// the rewards, the cleared bosses, the back button and the power-up buttons that go straight on
// into the next raid.
class EndRaidUIView : public platform::Behaviour {
    QUILLON_COMPONENT(EndRaidUIView)

public:
    static void Reflect(platform::Reflection<EndRaidUIView>& r);

    void Populate(CharacterInstance* instance, std::function<void()> OnClick, std::function<void()> OnContinue, int stars,
                  bool victory, float damage, int remainingHP, float hpNorm, std::span<const ResourceAmountTuple> rewards,
                  int mmr, std::span<BossEncounterType* const> bossesWon, bool encounteredBosses);
    // Every button of the screen, on or off (the first press turns them off).
    void SetInteractable(bool interactable);
    void Dispose();
    void Dispose(float time);

    platform::Ref<platform::TextLabel> VictoryLoseText;
    platform::Ref<platform::TextLabel> TotalDamage;
    platform::Ref<platform::TextLabel> XP;
    platform::Ref<platform::TextLabel> HPValue;
    platform::Ref<platform::TextLabel> MMRValue;
    platform::Ref<platform::TextLabel> _bossMmrReward;
    platform::Ref<platform::GameObject> _bonusRewardObject;
    platform::Ref<platform::Slider> HPBar;
    std::vector<platform::Ref<ResourceBarView>> Resources;
    platform::Ref<platform::GameObject> loseObject;
    platform::Ref<platform::Button> Button;
    platform::Ref<platform::GameObject> victoryObject;
    std::vector<platform::Ref<platform::Button>> powerUpButtons;
    platform::Ref<platform::Image> CharacterBust;
    std::vector<platform::Ref<platform::Image>> Stars;
    std::array<std::string, 4> StarsToHeader = RaidResultText::STARS_TO_HEADER;
    std::vector<std::string> TempPowerups{"+DMG", "+HP", "Troops +Number", "Projectile +Speed"};
};

}  // namespace quillon
