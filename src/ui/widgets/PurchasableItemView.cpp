#include "ui/widgets/PurchasableItemView.h"

namespace quillon {

void PurchasableItemView::Lock(bool locked) {
    for (platform::Image* image : {Fade.Get(), Locked.Get()}) {
        if (image) image->GetGameObject()->SetActive(locked);
    }
    if (platform::Button* button = Purchase.Get()) button->SetInteractable(button->Interactable() && !locked);
}

}  // namespace quillon
