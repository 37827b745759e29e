/*
 * Describes an authored character to reflection and creates run-time characters from it. Its
 * progression model is tied back to it before serialization and on enabling.
 */
#include "base/characters/CharacterModel.h"

#include "base/characters/CharacterInstance.h"
#include "base/characters/ItemModel.h"

namespace quillon {

std::vector<std::string> CharacterModel::ProgressionIdentifiers() const { return {"Damage", "HP"}; }

void CharacterModel::OnBeforeSerialize() {
    // Set before the call is forwarded, so the progression model already knows its module while it
    // prepares.
    ProgressionModel.Module = this;
    ProgressionModel.OnBeforeSerialize();
}

std::shared_ptr<CharacterInstance> CharacterModel::CreateInstance(CharacterType type, platform::Transform* parent) {
    // The instance keeps a plain pointer to this model, so the model must outlive it.
    return CharacterInstance::Create(this, StartingItems, type, parent);
}

void CharacterModel::Reflect(platform::Reflection<CharacterModel>& r) {
    r.Field("ViewPrefab", &CharacterModel::ViewPrefab)
     .Field("Available", &CharacterModel::Available)
     .Field("StartingItems", &CharacterModel::StartingItems)
     .Field("Name", &CharacterModel::Name)
     .Field("FullBodyImage", &CharacterModel::FullBodyImage)
     .Field("ProgressionModel", &CharacterModel::ProgressionModel)
     .Field("InitialHitPoints", &CharacterModel::InitialHitPoints);
}

}  // namespace quillon
