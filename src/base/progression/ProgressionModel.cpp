/*
 * Fills in the labels and key names of a level list and makes run-time instances that point back
 * to it.
 */
#include "base/progression/ProgressionModel.h"

#include "base/progression/ProgressionInstance.h"

namespace quillon {

std::shared_ptr<ProgressionInstance> ProgressionModel::Create() const { return ProgressionInstance::Create(this); }

void ProgressionModel::OnBeforeSerialize() {
    // Without an owner the names are emptied, and Identifier() then returns an empty string.
    const std::vector<std::string> keys = Module ? Module->ProgressionIdentifiers() : std::vector<std::string>{};
    for (std::size_t i = 0; i < Progression.size(); ++i) {
        Progression[i].Level = "Level " + std::to_string(i + 1);
        for (UpgradeInstance& value : Progression[i].Upgrades) value.Identifiers = keys;
    }
}

}  // namespace quillon
