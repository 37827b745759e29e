/*
 * Runs a countdown from a start time and a length instead of decrementing a counter. Update
 * derives the time left each frame and feeds the ring, text, warning and notice from it. Pausing
 * is handled apart from that, through a subscription that blends the ring's colour with one reused
 * tween.
 */
#include "ui/raid/CounterUI.h"

#include <algorithm>
#include <cmath>

#include "core/pause/PauseController.h"
#include "platform/loop/Time.h"
#include "platform/text/TextFormat.h"
#include "platform/tween/UiTweens.h"

namespace quillon {

void CounterUI::Reflect(platform::Reflection<CounterUI>& r) {
    r.Field("Image", &CounterUI::Image)
        .Field("Text", &CounterUI::Text)
        .Field("Eccent", &CounterUI::Eccent)
        .Field("Counter", &CounterUI::Counter)
        .Field("InitSeconds", &CounterUI::InitSeconds);
}

void CounterUI::Awake() {
    _startTime = platform::Time::TimeAsDouble();
    // Stored before subscribing, so the pause callback already has the colour to return to.
    if (platform::Image* ring = Image.Get()) _originalColor = ring->GetColor();
    if (PauseController* pause = PauseController::ExistingInstance()) {
        platform::Ref<CounterUI> self(this);
        Disposables().Add(pause->Paused().Subscribe([self](bool paused) {
            CounterUI* counter = self.Get();
            if (!counter) return;
            counter->TransitionTo(paused ? platform::Color(0, 0, 0, 1) : counter->_originalColor);
        }));
    }
}

void CounterUI::OnDestroy() {
    // The tween is created with auto-kill off, so finishing does not end it and it has to be
    // killed here.
    if (colorTween.IsActive()) colorTween.Kill();
}

void CounterUI::TransitionTo(platform::Color color) {
    platform::Image* ring = Image.Get();
    if (!ring) return;
    if (!colorTween.IsActive()) {
        colorTween = platform::DOBlendableColor(ring, color, 1.0f);
        // Unscaled updates let the blend run while game time stands still, and auto-kill off keeps
        // the tween for later pauses.
        colorTween.SetUpdate(true).SetAutoKill(false).SetLink(GetGameObject());
        return;
    }
    // Starts from the ring's present colour, so resuming halfway through the fade to black does
    // not make it jump.
    colorTween.ChangeValues(ring->GetColor(), color, 1.0f);
    colorTween.Restart();
    colorTween.PlayForward();
}

// Restarts the count but leaves _displayedCounter alone, so the notice is not triggered a second
// time.
void CounterUI::CountFrom(double seconds) {
    InitSeconds = seconds;
    _startTime = platform::Time::TimeAsDouble();
}

double CounterUI::TimeLeft() const { return _startTime + InitSeconds - platform::Time::TimeAsDouble(); }

std::string CounterUI::FormatTimeLeft(double seconds) {
    // Rounds down: 75.9 seconds gives 75, shown as "01 : 15". Minutes wrap at the hour, so 3725
    // seconds reads "02 : 05".
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    const long long minutes = (whole / 60) % 60;
    const long long secs = whole % 60;
    return platform::Format("{0:00} : {1:00}", static_cast<int>(minutes), static_cast<int>(secs));
}

void CounterUI::Update() {
    const double left = TimeLeft();
    // A count from 0 s has nothing left to show.
    if (platform::Image* ring = Image.Get()) ring->SetFillAmount(InitSeconds > 0 ? static_cast<float>(left / InitSeconds) : 0.0f);
    if (platform::TextLabel* text = Text.Get()) text->SetText(FormatTimeLeft(left));
    // Once the time has run out the warning keeps its last state.
    if (left >= 0) {
        if (platform::Image* eccent = Eccent.Get()) eccent->GetGameObject()->SetActive(left < 10);
    }
    // The default count of 11 seconds starts below this limit, so there the notice appears on the
    // first Update.
    if (!_displayedCounter && left < 11.3) {
        _displayedCounter = true;
        if (platform::GameObject* counter = Counter.Get()) counter->SetActive(true);
    }
}

}  // namespace quillon
