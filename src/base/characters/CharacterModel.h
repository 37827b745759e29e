#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/characters/CharacterType.h"
#include "base/progression/IProgressionModule.h"
#include "base/progression/ProgressionModel.h"
#include "platform/content/Asset.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Transform.h"

namespace quillon {

class CharacterInstance;
class ItemModel;

// An authored character definition: its view template (a CharacterView), starting items, level
// list and hit points.
class CharacterModel : public platform::Asset, public IProgressionModule {
    QUILLON_ASSET(CharacterModel)

public:
    static void Reflect(platform::Reflection<CharacterModel>& r);
    platform::Template* ViewPrefab = nullptr;
    bool Available = true;
    std::vector<ItemModel*> StartingItems;
    // The display name; the save record stores the avatar by it.
    std::string Name;
    std::string FullBodyImage;
    quillon::ProgressionModel ProgressionModel;
    float InitialHitPoints = 100.0f;

    const std::string& ObjectName() const { return Asset::Name(); }

    // "Damage", "HP".
    std::vector<std::string> ProgressionIdentifiers() const override;
    virtual void OnBeforeSerialize();
    virtual void OnAfterDeserialize() {}
    void OnEnable() override { OnBeforeSerialize(); }

    std::shared_ptr<CharacterInstance> CreateInstance(CharacterType type, platform::Transform* parent = nullptr);
};

}  // namespace quillon
