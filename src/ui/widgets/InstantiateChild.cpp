#include "ui/widgets/InstantiateChild.h"

namespace quillon {

void InstantiateChild::InstantiatePrefab() {
    if (prefab) platform::Instantiate(*prefab, GetTransform());
}

}  // namespace quillon
