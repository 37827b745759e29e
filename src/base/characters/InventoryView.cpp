/*
 * Exposes the two hand transforms to reflection by name, so content can fill them in.
 */
#include "base/characters/InventoryView.h"

namespace quillon {

void InventoryView::Reflect(platform::Reflection<InventoryView>& r) {
    r.Field("MainHandPositioner", &InventoryView::MainHandPositioner)
     .Field("OffHandPositioner", &InventoryView::OffHandPositioner);
}

}  // namespace quillon
