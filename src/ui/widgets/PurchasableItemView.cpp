/*
 * Exposes the entry's parts to authored content by name and switches its locked look.
 */
#include "ui/widgets/PurchasableItemView.h"

namespace quillon {

void PurchasableItemView::Reflect(platform::Reflection<PurchasableItemView>& r) {
    r.Field("Background", &PurchasableItemView::Background)
     .Field("Object", &PurchasableItemView::Object)
     .Field("Resource", &PurchasableItemView::Resource)
     .Field("Locked", &PurchasableItemView::Locked)
     .Field("Fade", &PurchasableItemView::Fade)
     .Field("Info", &PurchasableItemView::Info)
     .Field("Purchase", &PurchasableItemView::Purchase)
     .Field("Name", &PurchasableItemView::Name)
     .Field("Cost", &PurchasableItemView::Cost)
     .Field("mmrValue", &PurchasableItemView::mmrValue)
     .Field("mmrNeeded", &PurchasableItemView::mmrNeeded);
}

void PurchasableItemView::Lock(bool locked) {
    for (platform::Image* image : {Fade.Get(), Locked.Get()}) {
        if (image) image->GetGameObject()->SetActive(locked);
    }
    // The state is only ever narrowed here: a button that is already off stays off on Lock(false),
    // so after Lock(true) other code has to enable it again.
    if (platform::Button* button = Purchase.Get()) button->SetInteractable(button->Interactable() && !locked);
}

}  // namespace quillon
