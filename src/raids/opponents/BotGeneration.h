#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "raids/opponents/Bot.h"
#include "raids/opponents/DifficultyScale.h"
#include "raids/opponents/ProgressionSetting.h"
#include "raids/opponents/ProgressionStep.h"
#include "raids/opponents/WinStreakSetting.h"

namespace quillon {

class Slot;

// Builds a raid's opponent from the settings for the player's MMR, the stored win/loss streak
// and how far the player's upgrades have gone: its difficulty, its barracks placed into random
// slots of the raided block and upgraded by that difficulty, its gold, name, icon and level. A
// self raid copies the player's own barracks instead.
class BotGeneration : public platform::Behaviour {
    QUILLON_COMPONENT(BotGeneration)

public:
    static void Reflect(platform::Reflection<BotGeneration>& r);

    // None when the settings cannot produce an opponent (logged): no setting below the MMR, no
    // scale for the difficulty, no reward rows.
    std::optional<Bot> GenerateBot(Difficulty diff, std::span<Slot* const> slots, bool self, bool setDiff,
                                   const std::string* name = nullptr);

    // The setting with MinMMR strictly below mmr nearest to it (the first on ties); none without one.
    const ProgressionSetting* GetProgSettings(int mmr) const;
    int GetStreakOffset(int streak, float mmr);
    float PlayerNormalizedProgression() const;
    float BarrackNormalizedProgression() const;
    float PlayerProgressionDifferenceFromBarrackProgression() const {
        return PlayerNormalizedProgression() - BarrackNormalizedProgression();
    }
    std::string GetRandomName() const;
    // Gold before the +50: (1 + fluctuation) x (range at v) x (scale x BaseReward) + 50, truncated.
    int RewardGold(const ProgressionStep& step, float v, float fluctuation, float scale) const;
    // max(0, mmr + (min(diff / 6, 1) x 200 - 100) + r), truncated.
    static int BotLevel(float mmr, Difficulty diff, int r);

    float BarrackProgressionRelative = 3;
    std::vector<DifficultyScale> DifficultyScales;
    std::vector<ProgressionSetting> ProgressionSettings;
    ResourceModel* MMR = nullptr;
    float BaseReward = 1;
    std::vector<ProgressionStep> ProgressionToRewards;
    std::vector<DifficultyScale> RewardScales;
    float RewardFluctuation = 0.3f;
    std::vector<std::string> RandomNames{"Rook",     "Brindle", "Ashfall", "Mox",   "Vex42",  "Tallow",
                                         "Quarry",   "Nib",     "Ember7",  "Hollow", "Grit",   "Wren",
                                         "Cobble99", "Thorn",   "Sable",   "Pike",   "Lumen3", "Drift"};
    std::vector<std::string> BotIcons;
    std::vector<WinStreakSetting> WinStreakSettings;

private:
    float PlayerMmr() const;
};

}  // namespace quillon
