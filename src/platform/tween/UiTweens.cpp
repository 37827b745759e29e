/*
 * Builds tweens for UI objects by pairing a getter and a setter on the object and passing them
 * through BindTween. The lambdas hold raw pointers; the link that BindTween sets is what stops
 * them from being called after the object is destroyed. A null object is logged and gives back an
 * empty handle before any lambda is made. Most functions follow that one pattern, while DOText
 * animates a fraction from 0 to 1 and rebuilds the label's string from pre-split units at each
 * step.
 */
#include "platform/tween/UiTweens.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/layout/LayoutElement.h"
#include "platform/ui/layout/RectTransform.h"
#include "platform/ui/controls/ScrollRect.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon::platform {

namespace {

// Tweens one component of the anchored position, with axis 0 for x and 1 for y. The name is passed
// in so that the error log shows the public function that was called.
Tweener<float> AnchorAxis(RectTransform* rect, int axis, float endValue, float duration, bool snapping,
                          const char* name) {
    if (!rect) return NoTweenTarget<float>(name);
    return BindTween(rect, DOTween::To<float>([rect, axis] { return rect->AnchoredPosition()[axis]; },
                                              [rect, axis](float v) {
                                                  // The position is read again at each step and only
                                                  // one component replaced, so an x tween and a y
                                                  // tween can run on the same rect without undoing
                                                  // each other.
                                                  Vector2 p = rect->AnchoredPosition();
                                                  p[axis] = v;
                                                  rect->SetAnchoredPosition(p);
                                              },
                                              endValue, duration)
                               .SetSnapping(snapping));
}

// One unit of a text being written: a character (one code point) or a whole markup tag.
struct TextUnit {
    std::string Text;
    bool Tag = false;
};

// Length in bytes of a UTF-8 sequence, judged from the high bits of its first byte. For example
// 0xE2 shifted right by 4 is 0xE, so three bytes are taken. The result is at least 1, so SplitText
// always moves forward.
std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone
}

// Cuts text into units which, joined in order, give the input back byte for byte. With richText, a
// bold tag pair around "Hi" gives four units: tag, H, i, tag. Without it, each character of the
// markup is a unit of its own.
std::vector<TextUnit> SplitText(const std::string& text, bool richText) {
    std::vector<TextUnit> units;
    std::size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            // An opening bracket with no closing one falls through and is treated as an ordinary
            // character.
            if (close != std::string::npos) {
                units.push_back({text.substr(i, close - i + 1), true});
                i = close + 1;
                continue;
            }
        }
        std::size_t n = CodePointLength(static_cast<unsigned char>(text[i]));
        // A sequence cut off at the end of the string yields the bytes that are left.
        if (i + n > text.size()) n = text.size() - i;
        units.push_back({text.substr(i, n), false});
        i += n;
    }
    return units;
}

}  // namespace

Tweener<float> DOFillAmount(Image* image, float endValue, float duration) {
    if (!image) return NoTweenTarget<float>("DOFillAmount");
    return BindTween(image, DOTween::To<float>([image] { return image->FillAmount(); },
                                               [image](float v) { image->SetFillAmount(v); }, endValue, duration));
}

// Each step goes through SetValue, so the slider handles it like any other value set from code.
Tweener<float> DOValue(Slider* slider, float endValue, float duration, bool snapping) {
    if (!slider) return NoTweenTarget<float>("DOValue");
    return BindTween(slider, DOTween::To<float>([slider] { return slider->Value(); },
                                                [slider](float v) { slider->SetValue(v); }, endValue, duration)
                                 .SetSnapping(snapping));
}

// Moves both axes with one tween. Snapping rounds each component to a whole number, so a step at
// (3.4, 7.8) is written as (3, 8).
Tweener<Vector2> DOAnchorPos(RectTransform* rect, Vector2 endValue, float duration, bool snapping) {
    if (!rect) return NoTweenTarget<Vector2>("DOAnchorPos");
    return BindTween(rect, DOTween::To<Vector2>([rect] { return rect->AnchoredPosition(); },
                                                [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, endValue, duration)
                               .SetSnapping(snapping));
}
// The single-axis forms differ only in the index and in the name used for logging.
Tweener<float> DOAnchorPosX(RectTransform* r, float v, float d, bool s) { return AnchorAxis(r, 0, v, d, s, "DOAnchorPosX"); }
Tweener<float> DOAnchorPosY(RectTransform* r, float v, float d, bool s) { return AnchorAxis(r, 1, v, d, s, "DOAnchorPosY"); }

Tweener<Vector2> DOSizeDelta(RectTransform* rect, Vector2 endValue, float duration, bool snapping) {
    if (!rect) return NoTweenTarget<Vector2>("DOSizeDelta");
    return BindTween(rect, DOTween::To<Vector2>([rect] { return rect->SizeDelta(); },
                                                [rect](Vector2 v) { rect->SetSizeDelta(v); }, endValue, duration)
                               .SetSnapping(snapping));
}

// Writes both scroll axes at each step; the single-axis versions below suit a view whose other
// axis must stay free to move.
Tweener<Vector2> DONormalizedPos(ScrollRect* scroll, Vector2 endValue, float duration, bool snapping) {
    if (!scroll) return NoTweenTarget<Vector2>("DONormalizedPos");
    return BindTween(scroll, DOTween::To<Vector2>([scroll] { return scroll->NormalizedPosition(); },
                                                  [scroll](Vector2 v) { scroll->SetNormalizedPosition(v); }, endValue,
                                                  duration)
                                 .SetSnapping(snapping));
}

Tweener<float> DOHorizontalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping) {
    if (!scroll) return NoTweenTarget<float>("DOHorizontalNormalizedPos");
    return BindTween(scroll, DOTween::To<float>([scroll] { return scroll->HorizontalNormalizedPosition(); },
                                                [scroll](float v) { scroll->SetHorizontalNormalizedPosition(v); },
                                                endValue, duration)
                                 .SetSnapping(snapping));
}

Tweener<float> DOVerticalNormalizedPos(ScrollRect* scroll, float endValue, float duration, bool snapping) {
    if (!scroll) return NoTweenTarget<float>("DOVerticalNormalizedPos");
    return BindTween(scroll, DOTween::To<float>([scroll] { return scroll->VerticalNormalizedPosition(); },
                                                [scroll](float v) { scroll->SetVerticalNormalizedPosition(v); },
                                                endValue, duration)
                                 .SetSnapping(snapping));
}

// Alpha is part of the colour here, so this also drives the graphic's alpha towards endValue.a at
// each step.
Tweener<Color> DOColor(Graphic* graphic, Color endValue, float duration) {
    if (!graphic) return NoTweenTarget<Color>("DOColor");
    return BindTween(graphic, DOTween::To<Color>([graphic] { return graphic->GetColor(); },
                                                 [graphic](Color c) { graphic->SetColor(c); }, endValue, duration));
}

Tweener<float> DOFade(Graphic* graphic, float endAlpha, float duration) {
    if (!graphic) return NoTweenTarget<float>("DOFade");
    // Through SetColor, so that a graphic that reacts to its colour sees the change.
    return BindTween(graphic, DOTween::To<float>([graphic] { return graphic->GetColor().a; },
                                                 [graphic](float a) {
                                                     // The colour is read afresh at each step and only
                                                     // alpha replaced, so changes made to red, green and
                                                     // blue while the fade runs are kept.
                                                     Color c = graphic->GetColor();
                                                     c.a = a;
                                                     graphic->SetColor(c);
                                                 },
                                                 endAlpha, duration));
}

// A blendable tween adds just its change since its previous step to the colour it reads back, so
// several can act on one graphic together. The getter is therefore needed at each step, not only
// at the start.
Tweener<Color> DOBlendableColor(Graphic* graphic, Color endValue, float duration) {
    if (!graphic) return NoTweenTarget<Color>("DOBlendableColor");
    return BindTween(graphic, DOTween::ToBlendable<Color>([graphic] { return graphic->GetColor(); },
                                                          [graphic](Color c) { graphic->SetColor(c); }, endValue,
                                                          duration));
}

// Alpha is a plain field on the group, so the tween assigns it directly.
Tweener<float> DOFade(CanvasGroup* group, float endAlpha, float duration) {
    if (!group) return NoTweenTarget<float>("DOFade");
    return BindTween(group, DOTween::To<float>([group] { return group->Alpha; }, [group](float a) { group->Alpha = a; },
                                               endAlpha, duration));
}

Tweener<Vector2> DOPreferredSize(LayoutElement* element, Vector2 endValue, float duration, bool snapping) {
    if (!element) return NoTweenTarget<Vector2>("DOPreferredSize");
    // The two separate fields are packed into one vector, so a single tween with one easing drives
    // width and height in step.
    return BindTween(element, DOTween::To<Vector2>([element] { return Vector2(element->PreferredWidth, element->PreferredHeight); },
                                                   [element](Vector2 v) {
                                                       element->PreferredWidth = v.x;
                                                       element->PreferredHeight = v.y;
                                                   },
                                                   endValue, duration)
                                  .SetSnapping(snapping));
}

// Leaves PreferredHeight untouched, so it can be driven separately.
Tweener<float> DOPreferredWidth(LayoutElement* element, float endValue, float duration, bool snapping) {
    if (!element) return NoTweenTarget<float>("DOPreferredWidth");
    return BindTween(element, DOTween::To<float>([element] { return element->PreferredWidth; },
                                                 [element](float v) { element->PreferredWidth = v; }, endValue, duration)
                                  .SetSnapping(snapping));
}

// Counts between the two given numbers, whatever the label shows beforehand. Being an int tween,
// it rounds to the nearest whole number: going from 0 to 10, an eased time of 0.26 shows 3.
Tweener<int> DOCounter(TextLabel* label, int from, int to, float duration) {
    if (!label) return NoTweenTarget<int>("DOCounter");
    return BindTween(label, DOTween::Counter(from, to, duration, [label](const std::string& text) { label->SetText(text); }));
}

// Writes endValue over the label's present text, character by character. The tweened value is the
// fraction written, so duration covers the whole text whatever its length. The getter captures the
// old text and the setter composes each step from the new units and the old remainder.
Tweener<float> DOText(TextLabel* label, std::string endValue, float duration, bool richText, ScrambleMode scramble) {
    if (!label) return NoTweenTarget<float>("DOText");
    struct State {
        std::string End;
        std::vector<TextUnit> Units;
        int Visible = 0;  // units that are characters
        std::vector<std::string> Old;  // the label's text when the tween started, per character
        bool Captured = false;
        float Shown = 0.0f;
        // Starts at -1 so that the first step writes the label even when no character is due yet.
        int LastCount = -1;
    };
    // The getter and setter are copied into separate function objects; shared ownership lets both
    // work on one state and keeps it alive as long as either exists.
    auto state = std::make_shared<State>();
    state->End = std::move(endValue);
    state->Units = SplitText(state->End, richText);
    // Tags are left out of the count, so markup takes up no time in the animation.
    for (const TextUnit& u : state->Units) state->Visible += u.Tag ? 0 : 1;

    auto get = [state, label] {
        // Captured once only: by a later call the label may already hold partly written text.
        if (!state->Captured) {
            // Read when the tween starts (after its delay): the text it writes over.
            for (TextUnit& u : SplitText(label->Text(), false)) state->Old.push_back(std::move(u.Text));
            state->Captured = true;
        }
        return state->Shown;
    };
    auto set = [state, label, scramble](float shown) {
        state->Shown = shown;
        // The final string is set whole, which drops any old text longer than the new one and any
        // scrambled digits.
        if (shown >= 1.0f) {
            state->LastCount = state->Visible;
            if (label->Text() != state->End) label->SetText(state->End);
            return;
        }
        // An easing that swings below its start would otherwise give a negative count.
        const float clamped = shown < 0.0f ? 0.0f : shown;
        // For "Hello" at 0.5, 5 * 0.5 = 2.5 gives a count of 2.
        const int count = static_cast<int>(std::floor(clamped * static_cast<float>(state->Visible)));
        // Scrambled digits change every step; plain text only when another character shows.
        if (count == state->LastCount && scramble == ScrambleMode::None) return;
        state->LastCount = count;
        std::string text;
        int written = 0;
        for (const TextUnit& u : state->Units) {
            if (!u.Tag) {
                // Stops at the next character rather than right after the last one written, so
                // tags that directly follow it, such as a closing tag, are still included.
                if (written == count) break;
                ++written;
            }
            text += u.Text;
        }
        if (scramble == ScrambleMode::Numerals) {
            // One digit stands in for each character still to come, so the number of visible
            // characters stays constant while the text is written.
            for (int i = count; i < state->Visible; ++i) text += static_cast<char>('0' + Random::Range(0, 10));
        } else {
            // The old text shows from the same character position onwards: "Hello" over "Score"
            // with a count of 2 reads "Heore".
            for (std::size_t i = static_cast<std::size_t>(count); i < state->Old.size(); ++i) text += state->Old[i];
        }
        label->SetText(std::move(text));
    };
    // The getter returns 0 at the start, so the tween runs from 0 to 1.
    return BindTween(label, DOTween::To<float>(get, set, 1.0f, duration));
}

}  // namespace quillon::platform
