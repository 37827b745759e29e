/*
 * Builds a character's scene object from its model's template and cuts it down to one character
 * type. Create instantiates the template, resets its local transform, links it to the character
 * and then chooses a module set. Parts used only by other types are destroyed, and the kept ones
 * are switched on. Each failure is logged and returns none, after destroying any copy already
 * made.
 */
#include "base/characters/CharacterView.h"

#include <algorithm>

#include "base/characters/CharacterInstance.h"
#include "base/characters/InventoryView.h"
#include "base/characters/CharacterModel.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

CharacterView* CharacterView::Create(CharacterType type, CharacterInstance& instance, platform::Transform* parent) {
    CharacterModel* model = instance.Model;
    if (!model || !model->ViewPrefab) {
        platform::Log::Error("Character " + (model ? model->ToString() : std::string("without a model")) +
                             " has no view template; it has no view. Set the model's ViewPrefab.");
        return nullptr;
    }
    platform::GameObject* copy = platform::Instantiate(*model->ViewPrefab, parent);
    auto* view = copy ? copy->GetComponent<CharacterView>() : nullptr;
    if (!view) {
        platform::Log::Error("The view template of " + model->ToString() + " has no CharacterView on its root; the character has no view.");
        if (copy) platform::Destroy(copy);
        return nullptr;
    }
    platform::Transform* transform = copy->GetTransform();
    transform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform->SetLocalScale({1.0f, 1.0f, 1.0f});
    transform->SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // A weak link, so the view does not keep its character alive. It stays empty unless a shared
    // pointer already owns the instance.
    view->instance_ = instance.weak_from_this();
    // Deactivated before the modules are sorted out, so children switched on below stay hidden
    // until the root is activated.
    copy->SetActive(false);

    // If several sets carry the same type, the first one is kept.
    const auto chosen = std::find_if(view->Modules.begin(), view->Modules.end(),
                                     [type](const CharacterModules& set) { return set.Type == type; });
    if (chosen == view->Modules.end()) {
        platform::Log::Error("The view template of " + model->ToString() + " has no module set for the character type " +
                             std::to_string(static_cast<int>(type)) + "; no view is made. Add a module set of that type.");
        platform::Destroy(copy);
        return nullptr;
    }
    const CharacterModules& keep = *chosen;
    // Sets may share parts: for a Player view, an object listed under both Enemy and Player
    // survives, while one listed only under Enemy is destroyed.
    const auto keptObject = [&keep](platform::GameObject* object) {
        return std::any_of(keep.GameobjectsModules.begin(), keep.GameobjectsModules.end(),
                           [object](const auto& ref) { return ref.Get() == object; });
    };
    const auto keptComponent = [&keep](platform::Component* component) {
        return std::any_of(keep.ComponentModules.begin(), keep.ComponentModules.end(),
                           [component](const auto& ref) { return ref.Get() == component; });
    };
    for (const CharacterModules& set : view->Modules) {
        // Further sets of the requested type are neither destroyed nor switched on.
        if (&set == &keep || set.Type == type) continue;
        for (const auto& object : set.GameobjectsModules) {
            if (object && !keptObject(object.Get())) platform::Destroy(object.Get());
        }
        for (const auto& component : set.ComponentModules) {
            if (component && !keptComponent(component.Get())) platform::Destroy(component.Get());
        }
    }
    for (const auto& object : keep.GameobjectsModules) {
        if (object) object->SetActive(true);
    }
    for (const auto& component : keep.ComponentModules) {
        // Components that are not behaviours have no enabled switch here and stay as they are.
        if (auto* behaviour = dynamic_cast<platform::Behaviour*>(component.Get())) behaviour->SetEnabled(true);
    }
    return view;
}

void CharacterView::Reflect(platform::Reflection<CharacterView>& r) {
    r.Field("Animator", &CharacterView::Animator)
     .Field("Inventory", &CharacterView::Inventory)
     .Field("Modules", &CharacterView::Modules);
}

}  // namespace quillon
