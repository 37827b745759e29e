#pragma once

#include <memory>
#include <vector>

#include "base/progression/IProgressionModule.h"
#include "base/progression/UpgradeLevel.h"
#include "platform/content/ContentFields.h"

namespace quillon {

class ProgressionInstance;

// An authored level list inside a definition asset; entry 0 is level 1. `Module` is the owner
// that names the keys; the owner sets it when it is loaded.
struct ProgressionModel {
    IProgressionModule* Module = nullptr;
    std::vector<UpgradeLevel> Progression;

    std::shared_ptr<ProgressionInstance> Create() const;
    // Labels each level "Level {0}" and gives every value the owner's key names, as the asset
    // writer does; the keys are read by index, so a list read from content gets its names here.
    void OnBeforeSerialize();
    void OnAfterDeserialize() {}
};
QUILLON_FIELDS_OF(ProgressionModel, Progression)

}  // namespace quillon
