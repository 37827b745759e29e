#pragma once

// Shortcut tweens on UI elements. Each targets the element it changes (DOKill(image) stops it)
// and dies with it, without touching it again.

#include <string>

#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/tween/DOTween.h"

namespace quillon::platform {

class CanvasGroup;
class Graphic;
class Image;
class LayoutElement;
class RectTransform;
class ScrollRect;
class Slider;
class TextLabel;

// Fill amount of a filled image (bars, cooldown rings).
Tweener<float> DOFillAmount(Image* image, float endValue, float duration);

// A slider's value (clamped by the slider; OnValueChanged on each change).
Tweener<float> DOValue(Slider* slider, float endValue, float duration, bool snapping = false);

Tweener<Vector2> DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);
Tweener<float> DOAnchorPosX(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tweener<float> DOAnchorPosY(RectTransform* rect, float endValue, float duration, bool snapping = false);
Tweener<Vector2> DOSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping = false);

// A scroll view's normalised position (0 at the content's left/bottom edge, 1 at its right/top).
Tweener<Vector2> DONormalizedPos(ScrollRect* scroll, Vector2 endValue, float duration, bool snapping = false);
Tweener<float> DOHorizontalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping = false);
Tweener<float> DOVerticalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping = false);

// Colour and alpha of anything a canvas draws (Image, RawImage, TextLabel): the authored colour,
// not the tint of control transitions.
Tweener<Color> DOColor(Graphic* graphic, Color endValue, float duration);
Tweener<float> DOFade(Graphic* graphic, float endAlpha, float duration);
// Moves the colour by the difference to `endValue`, so that several such tweens add up.
Tweener<Color> DOBlendableColor(Graphic* graphic, Color endValue, float duration);

// The alpha of a canvas group (fades the whole subtree).
Tweener<float> DOFade(CanvasGroup* group, float endAlpha, float duration);

// A layout element's preferred size (each axis, or the width alone).
Tweener<Vector2> DOPreferredSize(LayoutElement* element, Vector2 endValue, float duration, bool snapping = false);
Tweener<float> DOPreferredWidth(LayoutElement* element, float endValue, float duration, bool snapping = false);

// Counts the label's text from `from` to `to` with thousands separators ("12,345"), linear.
Tweener<int> DOCounter(TextLabel* label, int from, int to, float duration);

enum class ScrambleMode {
    None,      // the old text gives way to the new one character by character
    Numerals,  // the part not yet shown is random digits
};

// Writes `endValue` into the label over `duration`, one character (code point) after the other.
// With `richText` a markup tag appears whole and takes no time. The tween's value is the shown
// fraction, 0 to 1.
Tweener<float> DOText(TextLabel* label, std::string endValue, float duration, bool richText = true,
                      ScrambleMode scramble = ScrambleMode::None);

}  // namespace quillon::platform
