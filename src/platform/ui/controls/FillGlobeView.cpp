#include "platform/ui/controls/FillGlobeView.h"

#include <algorithm>

#include "platform/object/GameObject.h"

namespace quillon::platform {

void FillGlobeView::Reflect(Reflection<FillGlobeView>& r) {
    // The level is read as a plain value and shown when the globe wakes: while content is read the
    // fill reference is not yet bound, and the setter would fill the globe's own image instead.
    r.Field("Fill", &FillGlobeView::Fill).Field("Value", &FillGlobeView::value_).Method("SetValue", &FillGlobeView::SetValue);
}

Image* FillGlobeView::FillImage() {
    if (Image* image = Fill.Get()) return image;
    return GetGameObject() ? GetGameObject()->GetComponent<Image>() : nullptr;
}

void FillGlobeView::Awake() {
    Image* image = FillImage();
    if (image && image->Type != Image::ImageType::Filled) {
        image->Type = Image::ImageType::Filled;
        image->Method = Image::FillMethod::Vertical;
        image->FillOrigin = Image::ORIGIN_BOTTOM;
    }
    SetValue(value_);
}

void FillGlobeView::SetValue(float fraction) {
    value_ = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;  // NaN lands on 0
    if (Image* image = FillImage()) image->SetFillAmount(value_);
}

}  // namespace quillon::platform
