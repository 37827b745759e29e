#pragma once

#include <memory>
#include <vector>

#include "base/characters/CharacterModules.h"
#include "base/characters/CharacterType.h"
#include "platform/animation/Animator.h"
#include "platform/content/ContentFields.h"
#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"

namespace quillon {

class CharacterInstance;
class InventoryView;

// A character in the scene. One template serves several character types: it carries a module
// set per type, and a view made for one type loses the parts only other types use.
class CharacterView : public platform::Behaviour {
    QUILLON_COMPONENT(CharacterView)

public:
    static void Reflect(platform::Reflection<CharacterView>& r);
    platform::Ref<platform::Animator> Animator;
    platform::Ref<quillon::InventoryView> Inventory;
    std::vector<CharacterModules> Modules;

    std::shared_ptr<CharacterInstance> Instance() const { return instance_.lock(); }

    // The model's template under `parent`, bound to the character, its object inactive, with
    // only the modules of `type` left (and shown). None (logged) when the template has no set
    // for the type or no template.
    static CharacterView* Create(CharacterType type, CharacterInstance& instance, platform::Transform* parent);


private:
    std::weak_ptr<CharacterInstance> instance_;
};

}  // namespace quillon
