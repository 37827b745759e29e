/*
 * Turns the player's MMR, upgrade progress and win streak into one raid opponent. GenerateBot
 * picks the settings row for the MMR, settles the difficulty, blends upgrades and barracks into
 * one progression value, then builds the barracks and draws the reward, name, icon and level. Its
 * failing exits all come before a barracks instance is created. The configured lists are shared
 * state: lookups return pointers into them, and GetStreakOffset reorders one.
 */
#include "raids/opponents/BotGeneration.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/buildings/BarracksOccupierModel.h"
#include "base/characters/CharacterInstance.h"
#include "base/characters/CharacterModel.h"
#include "base/slots/Dungeon.h"
#include "base/slots/DungeonBlockInstance.h"
#include "base/slots/Slot.h"
#include "base/progression/ProgressionInstance.h"
#include "core/model/GameState.h"
#include "core/model/Player.h"
#include "core/upgrades/Upgrade.h"
#include "platform/content/Resources.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/text/TextFormat.h"
#include "raids/battle/BattleManager.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

using platform::Random;

void BotGeneration::Reflect(platform::Reflection<BotGeneration>& r) {
    r.Field("BarrackProgressionRelative", &BotGeneration::BarrackProgressionRelative)
        .Field("DifficultyScales", &BotGeneration::DifficultyScales)
        .Field("ProgressionSettings", &BotGeneration::ProgressionSettings)
        .Field("MMR", &BotGeneration::MMR)
        .Field("BaseReward", &BotGeneration::BaseReward)
        .Field("ProgressionToRewards", &BotGeneration::ProgressionToRewards)
        .Field("RewardScales", &BotGeneration::RewardScales)
        .Field("RewardFluctuation", &BotGeneration::RewardFluctuation)
        .Field("RandomNames", &BotGeneration::RandomNames)
        .Field("BotIcons", &BotGeneration::BotIcons)
        .Field("WinStreakSettings", &BotGeneration::WinStreakSettings);
}

namespace {

// The player's own active block, if there is a player.
DungeonBlockInstance* ActiveBlock() {
    Player* player = GameState::CurrentPlayer();
    if (!player) return nullptr;
    return &player->GetDungeon().Active();
}

// Null both for an empty slot and for one held by another kind of occupier; the slot keeps
// ownership.
BarracksOccupierInstance* BarracksIn(const Slot& slot) {
    return dynamic_cast<BarracksOccupierInstance*>(slot.Occupier().get());
}

// The barracks of a block with the sums of their upgrade amounts and limits.
struct BarracksSums {
    int Count = 0;
    float Amount = 0;
    float Limit = 0;
};

// Sums in float so that callers can divide without integer truncation. A block without barracks
// yields zeros, which callers must rule out before dividing.
BarracksSums SumBarracks(const DungeonBlockInstance& block) {
    BarracksSums sums;
    for (const auto& slot : block.Slots()) {
        BarracksOccupierInstance* barracks = BarracksIn(*slot);
        if (!barracks) continue;
        ++sums.Count;
        for (Upgrade* upgrade : barracks->UpgradeInstances) {
            sums.Amount += static_cast<float>(upgrade->Amount());
            sums.Limit += static_cast<float>(upgrade->LimitedAmount());
        }
    }
    return sums;
}

// The first entry for a difficulty wins; null means none is configured. The result points into the
// given vector and holds only while that vector is unchanged.
const DifficultyScale* ScaleFor(const std::vector<DifficultyScale>& scales, Difficulty diff) {
    for (const auto& s : scales) {
        if (s.Difficulty == diff) return &s;
    }
    return nullptr;
}

}  // namespace

float BotGeneration::PlayerMmr() const {
    Player* player = GameState::CurrentPlayer();
    return player && MMR ? player->Economy().Amount(MMR) : 0.0f;
}

// As only rows below mmr qualify, the nearest one has the highest MinMMR: with rows at 0, 100 and
// 500, an mmr of 500 takes the 100 row. An mmr of 0 therefore needs a row with a negative MinMMR.
const ProgressionSetting* BotGeneration::GetProgSettings(int mmr) const {
    const ProgressionSetting* best = nullptr;
    for (const auto& s : ProgressionSettings) {
        if (!(s.MinMMR < static_cast<float>(mmr))) continue;
        if (!best || std::abs(s.MinMMR - static_cast<float>(mmr)) < std::abs(best->MinMMR - static_cast<float>(mmr))) best = &s;
    }
    return best;
}

// Sorts WinStreakSettings in place, so it cannot be const; in ascending order the last match in
// the loop is the highest threshold reached. With no row reached, or a streak of 0, the difficulty
// is not shifted.
int BotGeneration::GetStreakOffset(int streak, float mmr) {
    std::stable_sort(WinStreakSettings.begin(), WinStreakSettings.end(),
                     [](const WinStreakSetting& a, const WinStreakSetting& b) { return a.MinMMR < b.MinMMR; });
    const WinStreakSetting* setting = nullptr;
    for (const auto& s : WinStreakSettings) {
        if (s.MinMMR <= mmr) setting = &s;
    }
    if (!setting || streak == 0) return 0;
    return streak < 0 ? setting->NegativeStreakSteps.GetStepCount(streak) : setting->PositiveStreakSteps.GetStepCount(streak);
}

// Divides summed amounts by summed limits, so upgrades with large limits weigh more: 3 of 5 and 1
// of 20 give 4 / 25 = 0.16, not the mean of the two shares.
float BotGeneration::PlayerNormalizedProgression() const {
    // Unlimited upgrades (a negative limit) have no share to measure and are left out.
    float amount = 0;
    float limit = 0;
    for (Upgrade* upgrade : platform::Resources::LoadAll<Upgrade>("Upgrades/Player")) {
        if (upgrade->LimitedAmount() < 0) continue;
        amount += static_cast<float>(upgrade->Amount());
        limit += static_cast<float>(upgrade->LimitedAmount());
    }
    return limit > 0 ? amount / limit : 0.0f;
}

// Each barracks adds 10 to both sides of the fraction, so barracks without upgrades already count
// as some progress. A block without barracks has a denominator of 0 and returns 0.
float BotGeneration::BarrackNormalizedProgression() const {
    DungeonBlockInstance* block = ActiveBlock();
    if (!block) return 0;
    const BarracksSums sums = SumBarracks(*block);
    const float n = static_cast<float>(sums.Count);
    float l = sums.Limit;
    const float s = static_cast<float>(block->Slots().size());
    // Applies while fewer than 62.5% of the slots hold barracks. With 8 slots, 2 barracks, amount
    // 5 and limit 20: 5 > 2, so l = 20 x 6 = 120 and the result is 25 / 140, about 0.18.
    if (n >= 1 && 0.625f * s > n) l *= static_cast<float>(static_cast<int>(0.625f * s + 1));
    const float denominator = l + 10 * n;
    return denominator != 0 ? (sums.Amount + 10 * n) / denominator : 0.0f;
}

std::string BotGeneration::GetRandomName() const {
    if (RandomNames.empty()) return {};
    // The list size is passed as the upper bound, so this relies on the integer Range excluding
    // it.
    return RandomNames[static_cast<std::size_t>(Random::Range(0, static_cast<int>(RandomNames.size())))];
}

// The flat 50 is added last, so neither scale nor fluctuation changes it. With MinMax 100 to 200,
// v 0.5, fluctuation 0.25, scale 2 and BaseReward 1: 1.25 x 150 x 2 + 50 = 425.
int BotGeneration::RewardGold(const ProgressionStep& step, float v, float fluctuation, float scale) const {
    const float range = step.MinMax.x + (step.MinMax.y - step.MinMax.x) * std::clamp(v, 0.0f, 1.0f);
    return static_cast<int>(std::trunc((1 + fluctuation) * range * (scale * BaseReward) + 50));
}

// Medium (3) leaves the MMR unshifted, Impossible (6) adds 100 and VeryEasy (1) takes off about
// 67. Hard (5) at MMR 500 with r = -20 gives 500 + 66.67 - 20, truncated to 546.
int BotGeneration::BotLevel(float mmr, Difficulty diff, int r) {
    const float share = std::min(static_cast<float>(diff) / 6.0f, 1.0f);
    return static_cast<int>(std::trunc(std::max(0.0f, mmr + (share * 200 - 100) + static_cast<float>(r))));
}

// The stages run in a fixed order because each feeds the next: the settings row gives the base
// difficulty and the barracks count, the final difficulty selects both scales, and the progression
// selects the reward row.
std::optional<Bot> BotGeneration::GenerateBot(Difficulty diff, std::span<Slot* const> slots, bool self, bool setDiff,
                                              const std::string* name) {
    // 1. Barracks kinds the player's MMR allows.
    std::vector<BarracksOccupierModel*> allowed;
    for (auto* model : platform::Resources::LoadAll<BarracksOccupierModel>("")) {
        if (model->HasEnoughMMRForProgression()) allowed.push_back(model);
    }
    DungeonBlockInstance* active = ActiveBlock();
    const float mmr = PlayerMmr();
    const ProgressionSetting* setting = GetProgSettings(static_cast<int>(mmr));
    if (!setting) {
        platform::Log::Error(platform::Format(
            "BotGeneration on '{0}': no progression setting has a MinMMR below the player's MMR {1}; no opponent is "
            "made and the raid does not start. Add a ProgressionSettings row with a lower MinMMR.",
            GetGameObject()->Name(), mmr));
        return std::nullopt;
    }
    if (!setDiff) diff = setting->GetDifficulty();
    const int streak = BattleManager::OutcomeStreak();
    // The streak also moves a difficulty kept through setDiff. The clamp keeps the cast inside the
    // enum: Hard (5) with an offset of 2 would be 7 and becomes Impossible (6).
    diff = static_cast<Difficulty>(std::clamp(static_cast<int>(diff) + GetStreakOffset(streak, mmr), 1, 6));

    // 6-8. The player's progression against the barracks of the player's own block.
    const float p = PlayerNormalizedProgression();
    float b = 0;
    if (active) {
        const BarracksSums sums = SumBarracks(*active);
        if (sums.Count > 0 && sums.Limit > 0) {
            // Estimates the limit of a block filled to three quarters with average barracks: 2
            // barracks with limit 20 in total and 8 slots give 20 / 2 x 8 x 0.75 = 60, so an
            // amount of 15 makes b 0.25. The cast can yield 0, hence the check before dividing.
            const int e = static_cast<int>(sums.Limit / static_cast<float>(sums.Count) * static_cast<float>(slots.size()) * 0.75f);
            b = e != 0 ? sums.Amount / static_cast<float>(e) : 0.0f;
        }
    }
    // A weighted mean: with a BarrackProgressionRelative of 3, b 0.25 and p 0.5 it is (0.25 + 1.5)
    // / 4 = 0.4375. A weight of -1 would divide by zero.
    const float norm = (b + p * BarrackProgressionRelative) / (BarrackProgressionRelative + 1);

    const DifficultyScale* scale = ScaleFor(DifficultyScales, diff);
    if (!scale) {
        platform::Log::Error(platform::Format("did not set difficulty scale for {0}", std::string(ToString(diff))));
        return std::nullopt;
    }
    const DifficultyScale* rewardScale = ScaleFor(RewardScales, diff);
    // GetClosest below needs at least one row to choose from.
    if (!rewardScale || ProgressionToRewards.empty()) {
        platform::Log::Error(platform::Format(
            "BotGeneration on '{0}': no reward scale for {1} or no reward rows; no opponent is made and the raid does "
            "not start. Add a RewardScales entry for every difficulty and at least one ProgressionToRewards row.",
            GetGameObject()->Name(), std::string(ToString(diff))));
        return std::nullopt;
    }

    // 10. How many barracks.
    int count = 0;
    if (self) {
        count = static_cast<int>(slots.size());
    } else {
        // A negative amount would become a huge vector size in the cast below.
        count = std::max(0, setting->OccupationAmount());
    }
    // In a self raid, entry i belongs to slots[i] and stays null where nothing was copied. The
    // other branch fills from the front and trims the tail, so it leaves no nulls.
    std::vector<std::shared_ptr<BarracksOccupierInstance>> barracks(static_cast<std::size_t>(count));

    if (self) {
        // 13. The player's own barracks at the same slot indices.
        if (active) {
            const auto& own = active->Slots();
            for (std::size_t i = 0; i < own.size() && i < slots.size(); ++i) {
                BarracksOccupierInstance* source = BarracksIn(*own[i]);
                if (!source || !source->Model) continue;
                auto copy = std::dynamic_pointer_cast<BarracksOccupierInstance>(source->Model->CreateInstance(slots[i]));
                if (!copy) continue;
                copy->Construct();
                copy->ForceFinishConstruction();
                const int level = source->ProgressionInstance ? source->ProgressionInstance->CurrentLevel : 0;
                for (int k = 0; k < level; ++k) {
                    copy->UpgradeInstances.insert(copy->UpgradeInstances.end(), source->UpgradeInstances.begin(),
                                                  source->UpgradeInstances.end());
                }
                barracks[i] = std::move(copy);
            }
        }
    } else {
        // 12. Draw counts per kind: MaxInAttack -1 is unlimited, 0 never placed.
        std::map<BarracksOccupierModel*, int> pool;
        std::map<BarracksOccupierModel*, int> must;
        for (auto* model : allowed) {
            if (model->MaxInAttack != 0) pool[model] = 0;
        }
        // Built from pool rather than allowed, so a kind with MaxInAttack 0 is not required even
        // if its MinInAttack is positive.
        for (const auto& [model, _] : pool) {
            if (model->MinInAttack > 0) must[model] = 0;
        }
        std::vector<Slot*> free(slots.begin(), slots.end());
        std::size_t placed = 0;
        for (int j = 0; j < count; ++j) {
            // Stop when the block or the kinds run out before the count (the settings should prevent it).
            if (free.empty() || (must.empty() && pool.empty())) break;
            BarracksOccupierModel* model = nullptr;
            if (!must.empty()) {
                std::vector<BarracksOccupierModel*> keys;
                for (const auto& [m, _] : must) keys.push_back(m);
                model = ExtensionMethods::ChooseRandom(keys);
                must[model] += 1;
                // Counted here too, so that later optional draws respect the maximum: with
                // MaxInAttack 2 and one placed as required, the pool allows one more.
                pool[model] += 1;
                if (model->MaxInAttack >= 0 && must[model] >= model->MaxInAttack) {
                    must.erase(model);
                    pool.erase(model);
                } else if (model->MinInAttack >= must[model]) {
                    must.erase(model);
                }
            } else {
                std::vector<BarracksOccupierModel*> keys;
                for (const auto& [m, _] : pool) keys.push_back(m);
                model = ExtensionMethods::ChooseRandom(keys);
                pool[model] += 1;
                if (model->MaxInAttack >= 0 && pool[model] >= model->MaxInAttack) pool.erase(model);
            }
            const int slotIndex = Random::Range(0, static_cast<int>(free.size()));
            Slot* slot = free[static_cast<std::size_t>(slotIndex)];
            auto instance = std::dynamic_pointer_cast<BarracksOccupierInstance>(model->CreateInstance(slot));
            // The slot leaves the list at once, so no two barracks share it. It stays used even
            // when the instance is not a barracks, and the result then holds fewer than count.
            free.erase(free.begin() + slotIndex);
            if (!instance) continue;
            instance->Construct();
            instance->ForceFinishConstruction();
            for (Upgrade* upgrade : instance->UpgradeInstances) {
                // One draw per possible level: with a limit of 5 and a scale of 0.6, 3 picks on
                // average. A negative limit gets none.
                for (int k = 0; k < upgrade->LimitedAmount(); ++k) {
                    if (Random::Range(0.0f, 1.0f) <= scale->Scale) upgrade->PickUpgrade();
                }
            }
            for (Upgrade* upgrade : instance->UpgradeInstances) {
                for (int k = 0; k < upgrade->Amount(); ++k) instance->Upgrade(upgrade->UpgradeKey(), upgrade->Value());
            }
            barracks[placed++] = std::move(instance);
        }
        barracks.resize(placed);
    }

    // 15. The reward.
    const ProgressionStep& step =
        ExtensionMethods::GetClosest(ProgressionToRewards, [norm](const ProgressionStep& s) { return std::abs(s.Progression - norm); });
    const float v = ExtensionMethods::GetValueByRandomWeight(step.Chance, 10);
    // A RewardFluctuation of 0.3 varies the gold between 0.7 and 1.3 times its scaled value,
    // before the flat 50.
    const float f = Random::Range(-RewardFluctuation, RewardFluctuation);
    const int gold = RewardGold(step, v, f, rewardScale->Scale);
    ResourceAmountTuple reward;
    // Gold is found by asset name; if no resource has it, the reward amount is not written.
    for (auto* resource : platform::Resources::LoadAll<ResourceModel>("")) {
        if (resource->Asset::Name() == "Gold") {
            reward.Resource = resource;
            break;
        }
    }
    if (reward.Resource) reward.Amount = self ? 0.0f : static_cast<float>(gold);

    // 16. Name, icon and level.
    std::string botName;
    std::string icon;
    int level = 0;
    if (self) {
        botName = name ? platform::PlayerPrefs::GetString("PlayerName", "") : GetRandomName();
        Player* player = GameState::CurrentPlayer();
        if (player && !player->Avatars().empty() && player->Avatars().front() && player->Avatars().front()->Model) {
            icon = player->Avatars().front()->Model->FullBodyImage;
        }
        level = static_cast<int>(std::trunc(mmr));
    } else {
        botName = name ? *name : GetRandomName();
        if (!BotIcons.empty()) icon = BotIcons[static_cast<std::size_t>(Random::Range(0, static_cast<int>(BotIcons.size())))];
        // The random part reaches 100 either way while one difficulty step shifts about 33, so
        // levels of neighbouring difficulties overlap.
        level = BotLevel(mmr, diff, Random::Range(-100, 100));
    }
    return Bot({reward}, diff, level, norm, std::move(barracks), icon, botName);
}

}  // namespace quillon
