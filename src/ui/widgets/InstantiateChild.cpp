/*
 * Adds one more copy of prefab under this object per InstantiatePrefab call; without a prefab it
 * does nothing.
 */
#include "ui/widgets/InstantiateChild.h"

namespace quillon {

void InstantiateChild::Reflect(platform::Reflection<InstantiateChild>& r) {
    r.Field("prefab", &InstantiateChild::prefab).Method("InstantiatePrefab", &InstantiateChild::InstantiatePrefab);
}

void InstantiateChild::InstantiatePrefab() {
    if (prefab) platform::Instantiate(*prefab, GetTransform());
}

}  // namespace quillon
