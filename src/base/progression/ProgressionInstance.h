#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/progression/ProgressionModel.h"
#include "core/model/ResourceModel.h"
#include "platform/loop/Task.h"
#include "platform/reactive/Event.h"

namespace quillon {

// The run-time level of a level list, from 1 up to MaxLevel (the number of levels).
class ProgressionInstance : public std::enable_shared_from_this<ProgressionInstance> {
public:
    static std::shared_ptr<ProgressionInstance> Create(const ProgressionModel* model);

    const ProgressionModel* Model() const { return model_; }
    int CurrentLevel = 1;
    int MaxLevel() const;

    // The sum, over the reached levels, of each level's first value with exactly this key.
    float GetProgressionValue(std::string_view key) const;
    // The price of the next level; none at the last level.
    std::optional<ResourceAmountTuple> CostNextLevel() const;
    // The price of the level reached (a zero cost when the list has no levels).
    ResourceAmountTuple CostCurrentLevel() const;
    // Whether the holdings allow the next level: false without holdings or at the last level,
    // false when an entry of the cost's resource holds less than the cost; true otherwise.
    bool CanAdvanceToNextLevel(std::span<const ResourceAmountTuple> economy) const;

    // Raises the level, waits for the owner's hook (a cancelled hook counts as done, another
    // failure ends the task with it and without OnLevelUp), then raises OnLevelUp. At the last
    // level nothing happens and the task ends with false.
    platform::Task<bool> TryLevelUp();
    // One level up without the hook or OnLevelUp; nothing at the last level (the restore uses it).
    void ForceLevelUp();

    std::function<platform::Task<void>()> OnTryLevelUp;
    platform::Event<> OnLevelUp;

private:
    static platform::Task<bool> RunLevelUp(std::shared_ptr<ProgressionInstance> self);

    const ProgressionModel* model_ = nullptr;
};

}  // namespace quillon
