#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/progression/UpgradeLevel.h"
#include "core/GameTypes.h"
#include "core/model/ResourceModel.h"
#include "platform/content/Resources.h"

namespace quillon::testing {

// One level of a level list: its cost in `resource` and (key index, value) pairs.
inline UpgradeLevel Level(ResourceModel* resource, float cost, std::vector<std::pair<int, float>> values) {
    UpgradeLevel level;
    level.Cost = {resource, cost};
    for (auto [index, value] : values) level.Upgrades.push_back(UpgradeInstance{index, {}, value});
    return level;
}

// A building or character definition made in code, named and checked as a loaded one is.
template <class M>
std::unique_ptr<M> MakeDefinition(const std::string& name, std::vector<UpgradeLevel> levels) {
    auto model = std::make_unique<M>();
    model->SetName(name);
    model->Name = name;
    model->Progression.Progression = std::move(levels);
    model->OnEnable();
    return model;
}

// Points the resource folders at tests/base/fixtures/<name> (game types registered) for one test.
class ScopedBaseFixture {
public:
    explicit ScopedBaseFixture(const std::string& name) : previous_(platform::Resources::ContentRoot()) {
        RegisterGameTypes();
        platform::Resources::SetContentRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
    }
    ~ScopedBaseFixture() {
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(previous_);
    }
    ScopedBaseFixture(const ScopedBaseFixture&) = delete;
    ScopedBaseFixture& operator=(const ScopedBaseFixture&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace quillon::testing
