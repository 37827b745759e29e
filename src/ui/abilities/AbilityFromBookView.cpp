/*
 * Names the card's two authored references, the nested ability view and the amount label, for
 * content.
 */
#include "ui/abilities/AbilityFromBookView.h"

namespace quillon {

void AbilityFromBookView::Reflect(platform::Reflection<AbilityFromBookView>& r) {
    r.Field("view", &AbilityFromBookView::view).Field("amount", &AbilityFromBookView::amount);
}

}  // namespace quillon
