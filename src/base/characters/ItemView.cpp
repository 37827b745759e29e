/*
 * Builds the scene object of a held item from its model's template and places it under a parent
 * transform. Creation either returns a view bound to its item or logs an error and returns null,
 * so callers must cope with an item that has no view.
 */
#include "base/characters/ItemView.h"

#include "base/characters/ItemInstance.h"
#include "base/characters/ItemModel.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

ItemView* ItemView::Create(ItemModel& model, ItemInstance& instance) {
    if (!model.ViewPrefab) {
        platform::Log::Error("Item " + model.ToString() + " has no view template; the item is held without a view. Set its ViewPrefab.");
        return nullptr;
    }
    platform::GameObject* copy = platform::Instantiate(*model.ViewPrefab);
    auto* view = copy ? copy->GetComponent<ItemView>() : nullptr;
    if (!view) {
        platform::Log::Error("The view template of item " + model.ToString() +
                             " has no ItemView on its root; the item is held without a view. Add one.");
        // The copy already exists by now, so it is destroyed here rather than left behind with
        // nothing bound to it.
        if (copy) platform::Destroy(copy);
        return nullptr;
    }
    view->Instance = &instance;
    return view;
}

void ItemView::PositionItem(platform::Transform* parent) {
    platform::Transform* self = GetTransform();
    self->SetParent(parent, false);
    self->SetLocalScale({1.0f, 1.0f, 1.0f});
    self->SetLocalRotation(platform::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    self->SetLocalPosition({0.0f, 0.0f, 0.0f});
    self->SetLocalPosition(PositionOffset);
    // Rotate turns from the current rotation; the reset to identity above keeps a second call from
    // adding the offset twice.
    self->Rotate(RotationOffset);
}

void ItemView::Reflect(platform::Reflection<ItemView>& r) {
    r.Field("PositionOffset", &ItemView::PositionOffset)
     .Field("RotationOffset", &ItemView::RotationOffset);
}

}  // namespace quillon
