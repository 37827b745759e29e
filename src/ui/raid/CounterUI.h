#pragma once

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"

namespace quillon {

// The raid HUD's countdown ring: a fill and "mm : ss" of the time left (scaled game time, so it
// freezes while the game is paused), a warning below 10 s and a one-time notice from 11.3 s. The
// ring turns black while the game is paused and back afterwards (on unscaled time).
class CounterUI : public platform::Behaviour {
    QUILLON_COMPONENT(CounterUI)

public:
    static void Reflect(platform::Reflection<CounterUI>& r);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void CountFrom(double seconds);
    double TimeLeft() const;
    double CurrentSeconds() const { return TimeLeft(); }
    // "{0:00} : {1:00}" of the minutes and seconds of max(seconds, 0).
    static std::string FormatTimeLeft(double seconds);

    platform::Ref<platform::Image> Image;
    platform::Ref<platform::TextLabel> Text;
    platform::Ref<platform::Image> Eccent;
    platform::Ref<platform::GameObject> Counter;
    double InitSeconds = 11;

private:
    void TransitionTo(platform::Color color);

    platform::Color _originalColor;
    double _startTime = 0;
    bool _displayedCounter = false;
    platform::Tweener<platform::Color> colorTween;
};

}  // namespace quillon
