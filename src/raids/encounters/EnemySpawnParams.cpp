/*
 * Creates a spawn entry's enemies and adjusts each one before handing it back. The list overload
 * calls the single one per position, which instantiates the template, applies the upgrades and
 * then sets loot, elite state and drop.
 */
#include "raids/encounters/EnemySpawnParams.h"

#include <algorithm>

#include "combat/enemies/Enemy.h"
#include "core/upgrades/UpgradeExt.h"
#include "platform/log/Log.h"

namespace quillon {

std::vector<quillon::Enemy*> EnemySpawnParams::Spawn(std::span<const platform::Vector3> positions) const {
    std::vector<quillon::Enemy*> spawned;
    // A negative Amount is raised to 0 before the cast, which would otherwise turn it into a huge
    // count. Amount 5 with 3 positions spawns 3.
    const std::size_t count = std::min(positions.size(), static_cast<std::size_t>(std::max(0, Amount)));
    for (std::size_t i = 0; i < count; ++i) {
        // A failed spawn is left out, so the result can be shorter than count.
        if (quillon::Enemy* enemy = Spawn(positions[i], nullptr)) spawned.push_back(enemy);
    }
    return spawned;
}

quillon::Enemy* EnemySpawnParams::Spawn(const platform::Vector3& position, platform::Transform* parent) const {
    if (!Enemy) {
        platform::Log::Error("A boss encounter's spawn entry has no enemy template; nothing spawns for it. Set its Enemy.");
        return nullptr;
    }
    platform::GameObject* made = platform::Instantiate(*Enemy, position, platform::Quaternion(1, 0, 0, 0), parent);
    quillon::Enemy* enemy = made ? made->GetComponent<quillon::Enemy>() : nullptr;
    if (!enemy) {
        platform::Log::Error("The boss template '" + Enemy->Name() + "' has no Enemy on its root; it is removed again. "
                             "Give the template's root an Enemy.");
        if (made) platform::Destroy(made);
        return nullptr;
    }
    // The enemy's own components only (not the shared action assets the hero uses).
    const auto targets = made->GetComponentsInChildren<IUpgradable_Old>(true);
    for (const Upgrade* upgrade : _upgrades) {
        if (!upgrade) continue;
        for (IUpgradable_Old* target : targets) UpgradeExt::Upgrade(*target, *upgrade);
    }
    // The entry can switch loot off but never back on for a template that disables it.
    enemy->LootDisabled = enemy->LootDisabled || DisableLoot;
    if (ForceElite) enemy->MakeElite();
    // Without a replacement the enemy keeps its own drop.
    if (ReplaceDrop) enemy->GoldCoins = ReplaceDrop;
    return enemy;
}

}  // namespace quillon
