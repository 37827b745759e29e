/*
 * Tracks how far a level list has been climbed and reads values and prices from it. CurrentLevel
 * counts from 1 while the list is indexed from 0, so the next level's entry sits at index
 * CurrentLevel. The model is held by raw pointer and must outlive the instance. TryLevelUp checks
 * the level limit only, not the price.
 */
#include "base/progression/ProgressionInstance.h"

#include "platform/log/Log.h"

namespace quillon {

std::shared_ptr<ProgressionInstance> ProgressionInstance::Create(const ProgressionModel* model) {
    auto instance = std::make_shared<ProgressionInstance>();
    instance->model_ = model;
    return instance;
}

int ProgressionInstance::MaxLevel() const { return model_ ? static_cast<int>(model_->Progression.size()) : 0; }

float ProgressionInstance::GetProgressionValue(std::string_view key) const {
    float sum = 0.0f;
    if (!model_) return sum;
    // The cap keeps a level beyond the list from reading past its end. With values 5, 3 and 2 for
    // a key and CurrentLevel 2, the sum is 5 + 3 = 8.
    const int reached = std::min(CurrentLevel, MaxLevel());
    for (int i = 0; i < reached; ++i) {
        for (const UpgradeInstance& value : model_->Progression[static_cast<std::size_t>(i)].Upgrades) {
            if (value.Identifier() == key) {
                sum += value.Value;
                break;
            }
        }
    }
    return sum;
}

std::optional<ResourceAmountTuple> ProgressionInstance::CostNextLevel() const {
    if (CurrentLevel < 1 || CurrentLevel >= MaxLevel()) return std::nullopt;
    return model_->Progression[static_cast<std::size_t>(CurrentLevel)].Cost;
}

ResourceAmountTuple ProgressionInstance::CostCurrentLevel() const {
    const int max = MaxLevel();
    if (max == 0) return {};
    // A level of 0 or less reads the first entry, and one past the end reads the last.
    const int index = std::clamp(CurrentLevel - 1, 0, max - 1);
    return model_->Progression[static_cast<std::size_t>(index)].Cost;
}

bool ProgressionInstance::CanAdvanceToNextLevel(std::span<const ResourceAmountTuple> economy) const {
    if (economy.empty()) return false;
    const auto cost = CostNextLevel();
    if (!cost) return false;
    for (const ResourceAmountTuple& held : economy) {
        if (held.Resource == cost->Resource && held.Amount < cost->Amount) return false;
    }
    return true;
}

platform::Task<bool> ProgressionInstance::TryLevelUp() {
    if (CurrentLevel >= MaxLevel()) {
        platform::Log::Warning("A level-up was asked for at the last level (" + std::to_string(CurrentLevel) +
                               "); the level stays. Check CanAdvanceToNextLevel before levelling up.");
        return platform::Task<bool>::FromResult(false);
    }
    // The task shares ownership of the instance, so it survives the wait for the hook. This needs
    // an instance held by a shared_ptr, as Create returns.
    return RunLevelUp(shared_from_this());
}

platform::Task<bool> ProgressionInstance::RunLevelUp(std::shared_ptr<ProgressionInstance> self) {
    // The level rises before the hook runs, so the hook already sees the new level, and a failing
    // hook does not take it back.
    self->CurrentLevel += 1;
    if (self->OnTryLevelUp) {
        platform::Task<void> hook = self->OnTryLevelUp();
        try {
            co_await hook;
        } catch (const platform::OperationCanceledException&) {
        }
    }
    self->OnLevelUp.Invoke();
    co_return true;
}

void ProgressionInstance::ForceLevelUp() {
    if (CurrentLevel < MaxLevel()) CurrentLevel += 1;
}

}  // namespace quillon
