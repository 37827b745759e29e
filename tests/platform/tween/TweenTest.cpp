/*
 * Exercises the tween core on plain floats and transforms: timing, eases, sequences, loops,
 * killing, callbacks and waiting. Most tests start a tween from getter and setter lambdas, step
 * the fixture's clock, then compare the value, the handle's state and the callbacks raised. A
 * change seen without a step in between was made by the call itself, as with From, Restart and
 * Complete. Setters write to locals or fixture members by reference, so those must live as long as
 * the tween may run. The last two tests do without the fixture, to cover handles with no engine
 * and handles that outlive one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "platform/loop/Time.h"
#include "platform/tween/DOTween.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenShortcuts.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class TweenTest : public EngineFixture {
protected:
    // Both the start and the destination of ValueTween: the getter reads the starting point here
    // and the setter writes each step back.
    float value = 0.0f;
    Tweener<float> ValueTween(float end, float duration) {
        return DOTween::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, ScaledTweenWaitsWhileTimeIsStoppedAndUnscaledOneCompletes) {
    float other = 0.0f;
    bool scaledDone = false;
    bool unscaledDone = false;
    ValueTween(1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { scaledDone = true; });
    DOTween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f)
        .SetUpdate(true)
        .OnComplete([&] { unscaledDone = true; });
    // Set after both tweens are created and before any frame runs, so the scaled one makes no
    // progress at all, although twice its length in real time goes by.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0);
    EXPECT_FALSE(scaledDone);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(unscaledDone);
    EXPECT_FLOAT_EQ(other, 1.0f);

    Time::SetTimeScale(1.0f);
    // The scaled tween still has its full 0.5 s to run, which 0.6 s covers.
    StepSeconds(0.6);
    EXPECT_TRUE(scaledDone);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartValueAndReadsItWhenTheDelayEnds) {
    auto t = ValueTween(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    // One frame and the 0.45 s below add up to about 0.47 s, which stays inside the 0.5 s delay.
    StepFrames(1);
    value = 4.0f;  // changed during the delay: the tween starts from here
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_FALSE(t.IsComplete());
    StepSeconds(0.5);
    // About 0.97 s have passed, 0.5 s of them delay, so the run from 4 to 10 is just short of its
    // half. Had the start been read at creation, the value would be near 5 instead of 7.
    EXPECT_NEAR(value, 4.0f + 6.0f * 0.5f, 0.2f);
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EaseValuesAtKeyPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Expected values follow from the curve formulas. InQuad at 0.5 is 0.5 * 0.5 = 0.25 and
    // OutQuad mirrors it to 1 - 0.25 = 0.75. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and
    // InQuint at 0.5 is 0.5 to the fifth power, 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.5f, 0.5f},   {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InQuint, 0.5f, 0.03125f},   {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},           {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InCirc, 1.0f, 1.0f},     {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InExpo, 0.0f, 0.0f},     {Ease::OutExpo, 1.0f, 1.0f},      {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f, 1.0f},  {Ease::InOutBounce, 0.5f, 0.5f},  {Ease::InBounce, 0.0f, 0.0f},
        {Ease::InOutElastic, 0.5f, 0.5f}, {Ease::OutElastic, 1.0f, 1.0f},
        {Ease::Unset, 0.5f, 0.75f},  // the default ease is OutQuad
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << EaseName(c.ease) << " at " << c.t;
    }
    // Back overshoots past the end before settling; InBack dips below the start.
    float peak = 0.0f;
    // Samples the whole curve, because the test does not assume at which time the peak lies.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    // Every ease starts at 0 and ends at 1.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        // The loop casts integers back to Ease, so it relies on the values from Linear to
        // InOutBounce being contiguous. An ease placed outside that span is not checked here.
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4f) << EaseName(static_cast<Ease>(e));
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4f) << EaseName(static_cast<Ease>(e));
    }
    EXPECT_EQ(ParseEase("OutBack"), Ease::OutBack);
    // An unknown name gives an empty result, not a fallback ease, so the caller can tell the two
    // apart.
    EXPECT_EQ(ParseEase("Nope"), std::nullopt);
}

TEST_F(TweenTest, AnAuthoredCurveEasesAcrossItsOwnSpan) {
    // A curve over 0..2 that rises to 1 at time 1 and stays there.
    AnimationCurve curve({{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}});
    // If the tween's progress were used directly as curve time, the curve would be read at 0.5,
    // where it is 0.5, and the value would be 50 instead of 100.
    ValueTween(100.0f, 1.0f).SetEase(curve);
    StepSeconds(0.5);
    EXPECT_NEAR(value, 100.0f, 1.0f);  // half the tween is curve time 1
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    value = 2.0f;
    // With SetSpeedBased the second argument is a speed, not a length. The value falls from 2 to
    // 0, so the distance counts without its sign: 2 / 4 = 0.5 s.
    auto t = ValueTween(0.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear);  // 2 units at 4 per second
    StepFrames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 0.5f);
    StepSeconds(0.25);
    EXPECT_NEAR(value, 1.0f, 0.1f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KeptAliveTweenRestartsWithNewValuesAtItsSpeed) {
    // The pause controller's pattern: one unscaled speed-based tween of the time scale, reused.
    auto tween = DOTween::To<float>([] { return Time::TimeScale(); }, [](float v) { Time::SetTimeScale(v); }, 0.0f, 2.0f)
                     .SetSpeedBased()
                     .SetUpdate(true)
                     .SetAutoKill(false)
                     .SetEase(Ease::Linear);
    // Going from 1 to 0 at 2 per second takes 0.5 s of real time. The tween has to be unscaled,
    // since on scaled time it would slow itself down as the time scale fell.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());

    // The tween is still speed based, so 0.5 is a speed here too: the distance from 0 to 1 at 0.5
    // per second takes 2 s.
    tween.ChangeValues(Time::TimeScale(), 1.0f, 0.5f).SetEase(Ease::Linear).PlayForward();
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    StepSeconds(1.0);
    EXPECT_NEAR(Time::TimeScale(), 0.5f, 0.02f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    // Restart replays from its start value.
    tween.Restart();
    // Restart writes the start value at once, before a frame runs. That start is the 0 passed to
    // ChangeValues, not the 1 that the first run began from.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
    StepSeconds(2.1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(TweenTest, SequencePlaysItsPartsInTimeOrder) {
    std::vector<std::string> events;
    float a = 0.0f;
    float b = 0.0f;
    // The value is captured by reference and the name as a pointer, which is fine because the
    // callers pass string literals.
    auto make = [&](float& v, const char* name, float d) {
        return DOTween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, d)
            .OnStart([&events, name] { events.push_back(std::string(name) + " start"); })
            .OnComplete([&events, name] { events.push_back(std::string(name) + " done"); });
    };
    auto seq = DOTween::Sequence();
    // Before the Prepend, a runs from 0 to 0.5, the callback sits at 0.5, the interval ends at
    // 0.75 and b runs from 0.75 to 1.25 with the joined part beside it. Prepend then shifts all of
    // that by 0.2 s: a runs from 0.2 to 0.7, the callback inserted at 0.1 fires at 0.3, and b runs
    // from 0.95 to 1.45.
    seq.Append(make(a, "a", 0.5f))
        .AppendCallback([&] { events.push_back("callback"); })
        .AppendInterval(0.25f)
        .Append(make(b, "b", 0.5f))
        .Join(DOVirtual::Float(0, 1, 0.1f, nullptr).OnStart([&] { events.push_back("joined start"); }))
        .InsertCallback(0.1f, [&] { events.push_back("at 0.1"); })
        .Prepend(DOVirtual::Float(0, 1, 0.2f, nullptr).OnStart([&] { events.push_back("prepended start"); }))
        .OnComplete([&] { events.push_back("sequence done"); });
    // 0.2 + 0.5 + 0.25 + 0.5. The joined part lasts 0.1 s beside b and adds nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.45f);

    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(a, 0.0f);  // the prepended part plays first
    StepSeconds(1.4);
    // Some events share a moment: a ends and the callback fires at 0.7, and b and the joined part
    // both start at 0.95. The list also fixes the order inside such a tie, which is the order in
    // which the parts were added.
    const std::vector<std::string> expected = {"prepended start", "a start", "at 0.1",   "a done",
                                               "callback",        "b start", "joined start", "b done",
                                               "sequence done"};
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
}

TEST_F(TweenTest, RestartedSequencePutsValuesBackAndLoops) {
    float x = 0.0f;
    auto seq = DOTween::Sequence();
    // One loop takes 1 s, from 0 to 5 and then from 5 to 10. At 0.75 s the second part is half
    // done, 5 + 2.5 = 7.5. At 1.25 s the second loop is halfway through its first part, 2.5, which
    // holds only if x was put back to 0.
    seq.Append(DOTween::To<float>([&] { return x; }, [&](float v) { x = v; }, 5.0f, 0.5f).SetEase(Ease::Linear))
        .Append(DOTween::To<float>([&] { return x; }, [&](float v) { x = v; }, 10.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Restart);
    StepSeconds(0.75);
    EXPECT_NEAR(x, 7.5f, 0.2f);
    StepSeconds(0.5);  // into the second loop: back from 0
    EXPECT_NEAR(x, 2.5f, 0.2f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    int steps = 0;
    // The second loop runs backwards, so at 0.75 s the value is halfway down from 1 and it ends at
    // 0. The step callback is raised at the end of each loop, hence twice.
    ValueTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    StepSeconds(0.75);
    EXPECT_NEAR(value, 0.5f, 0.05f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_EQ(steps, 2);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    auto* go = GameObject::Create("hero");
    Transform* hero = go->GetTransform();
    int token = 0;  // any pointer is a target
    bool killed = false;
    DOMove(hero, Vector3(10, 0, 0), 1.0f).OnKill([&] { killed = true; });
    DOScale(hero, 2.0f, 1.0f);
    auto other = ValueTween(1.0f, 1.0f).SetTarget(&token);
    StepFrames(2);
    EXPECT_TRUE(DOTween::IsTweening(hero));
    // The move and the scale both have the transform as their target, so both are counted. The
    // tween on the token is not.
    EXPECT_EQ(DOKill(hero), 2);
    EXPECT_TRUE(killed);
    const Vector3 held = hero->Position();
    StepFrames(5);
    EXPECT_EQ(hero->Position(), held);
    EXPECT_TRUE(other.IsActive());
    // The second argument completes the tween before killing it. Without it the value would stay
    // where a few frames had brought it.
    EXPECT_EQ(DOTween::Kill(&token, true), 1);  // completing first
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, CompleteByTargetRunsTheCompletion) {
    int token = 0;
    int done = 0;
    ValueTween(3.0f, 5.0f).SetTarget(&token).OnComplete([&] { ++done; });
    // No frame is stepped: Complete itself writes the end value and raises the completion, however
    // much of the 5 s is left. The tween is then gone, so the second call finds nothing.
    EXPECT_EQ(DOTween::Complete(&token), 1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(DOTween::Complete(&token), 0);
}

TEST_F(TweenTest, TweenOfADestroyedObjectDiesWithoutTouchingIt) {
    auto* go = GameObject::Create("portal");
    Transform* tr = go->GetTransform();
    int setterCalls = 0;
    bool completed = false;
    bool killCallback = false;
    auto t = BindTween(tr, DOTween::To<float>([tr] { return tr->LocalScale().x; },
                                              [tr, &setterCalls](float v) {
                                                  ++setterCalls;
                                                  tr->SetLocalScale(Vector3(v));
                                              },
                                              1.0f, 1.0f))
                 .OnComplete([&] { completed = true; })
                 .OnKill([&] { killCallback = true; });
    auto move = DOMoveY(tr, 5.0f, 1.0f);
    StepFrames(3);
    const int before = setterCalls;
    Destroy(go);
    StepFrames(1);  // destroyed at the end of this frame
    const int atDestroy = setterCalls;
    // Destroy takes effect at the end of the frame, so the tween still gets that frame's update
    // and the setter runs once more while the object is alive.
    EXPECT_EQ(atDestroy, before + 1);
    StepFrames(3);
    EXPECT_EQ(setterCalls, atDestroy);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(completed);
    // A tween that ends because its object went raises neither callback, unlike the explicit kill
    // by target above, which does raise OnKill. Cleanup placed in OnKill will not run in this
    // case.
    EXPECT_FALSE(killCallback);
    // Calls on the dead tween are ignored.
    t.Complete();
    t.Restart();
    EXPECT_EQ(setterCalls, atDestroy);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndOnlyThatTweenDies) {
    float other = 0.0f;
    // The throwing tween is created first, so the second one has to finish in spite of an
    // exception raised by a tween started before it.
    auto bad = DOTween::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("broken setter"); }, 1.0f, 1.0f);
    DOTween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.1f);
    StepSeconds(0.2);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FLOAT_EQ(other, 1.0f);
    EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "broken setter"));
}

TEST_F(TweenTest, PauseAndPlayHoldTheValue) {
    auto t = ValueTween(1.0f, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.25);
    t.Pause();
    const float held = value;
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(value, held);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // 0.25 s were played before the pause, so 0.8 s more is enough only if the tween resumes where
    // it stopped.
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, FromJumpsToTheStartFirst) {
    value = 3.0f;
    // The value of 3 is discarded: From writes 10 at once and the run goes from 10 to -2.
    ValueTween(-2.0f, 1.0f).From(10.0f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(value, -2.0f);
}

TEST_F(TweenTest, CounterWritesThousandsSeparatedNumbers) {
    std::vector<std::string> texts;
    DOTween::Counter(990, 12345, 1.0f, [&](const std::string& s) { texts.push_back(s); });
    StepSeconds(1.1);
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.front().size(), 6u);  // an early value, under 100,000
    EXPECT_EQ(texts.back(), "12,345");
    // No text is passed on twice in a row, so a listener is not asked to redraw an unchanged
    // number.
    for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_NE(texts[i], texts[i - 1]);
}

TEST_F(TweenTest, DelayedCallIgnoresTimeScaleByDefault) {
    int realCalls = 0;
    int scaledCalls = 0;
    DOVirtual::DelayedCall(0.5f, [&] { ++realCalls; });
    // Passing false makes the call follow the time scale, so it cannot come due while the scale is
    // 0.
    DOVirtual::DelayedCall(0.5f, [&] { ++scaledCalls; }, false);
    Time::SetTimeScale(0.0f);
    StepSeconds(0.6);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(scaledCalls, 0);
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
    auto* go = GameObject::Create("card");
    Transform* tr = go->GetTransform();
    tr->SetLocalPosition(Vector3(1, 2, 3));
    bool moved = false;
    // Records whether the scale passed 1.2 on the way, since a punch that did nothing would also
    // end where it started.
    DOPunchScale(tr, Vector3(0.5f), 0.5f).OnUpdate([&] { moved = moved || tr->LocalScale().x > 1.2f; });
    DOShakePosition(tr, 0.5f, 2.0f);
    StepSeconds(0.6);
    EXPECT_TRUE(moved);
    // Compared exactly and not within a tolerance: a small remainder left by each punch or shake
    // would add up over repeated use.
    EXPECT_EQ(tr->LocalScale(), Vector3(1.0f));
    EXPECT_EQ(tr->LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, BlendableMovesAddUp) {
    auto* go = GameObject::Create("prop");
    Transform* tr = go->GetTransform();
    // Each tween adds its own offset to the position. If they wrote absolute positions, the second
    // would overwrite the first and one axis would be lost. The lengths differ, so one also has to
    // keep its share after it has ended.
    DOBlendableMoveBy(tr, Vector3(1, 0, 0), 0.5f);
    DOBlendableMoveBy(tr, Vector3(0, 2, 0), 1.0f);
    StepSeconds(1.1);
    EXPECT_NEAR(tr->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(tr->Position().y, 2.0f, 1e-5f);
}

TEST_F(TweenTest, CallbacksMayKillAndMakeTweens) {
    Tween second;
    // The callback adds a tween and then kills all of them, itself included, while the engine is
    // still updating tweens. Both changes to the running set have to be survived.
    auto first = ValueTween(1.0f, 0.1f).OnComplete([&] {
        second = DOVirtual::Float(0, 1, 0.1f, nullptr);
        DOTween::KillAll();
    });
    StepSeconds(0.2);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    Tween third;
    // The handle is declared first because its own update callback refers to it. The callback runs
    // only on a later frame, by which time the assignment is done.
    third = ValueTween(2.0f, 0.1f).OnUpdate([&] { third.Kill(); });
    StepFrames(2);
    EXPECT_FALSE(third.IsActive());
}

// Phase shows which side of the wait the routine has reached: 1 before it, 2 after it. Watched
// must be set before Run is started, because the routine reads it in its first stretch.
class Waiter : public Behaviour {
    QUILLON_COMPONENT(Waiter)

public:
    Tween Watched;
    int Phase = 0;
    Routine Run() {
        Phase = 1;
        co_await Watched.WaitForCompletion();
        Phase = 2;
    }
};

TEST_F(TweenTest, RoutineWaitsForTheTweenToComplete) {
    auto* go = GameObject::Create("waiter");
    auto* w = go->AddComponent<Waiter>();
    w->Watched = ValueTween(1.0f, 0.5f);
    // The routine runs up to its first wait inside this call, which is why Phase is already 1 with
    // no frame stepped.
    w->StartRoutine(w->Run());
    EXPECT_EQ(w->Phase, 1);
    StepSeconds(0.4);
    EXPECT_EQ(w->Phase, 1);
    StepSeconds(0.2);
    EXPECT_EQ(w->Phase, 2);

    // A killed tween releases its waiter too, and a task can wait as well.
    auto t = ValueTween(0.0f, 5.0f);
    auto task = t.AsyncWaitForCompletion();
    StepFrames(1);
    EXPECT_FALSE(task.IsCompleted());
    t.Kill();
    StepFrames(1);
    // For the waiting task a kill counts as a normal end, not as a failure, so code after the wait
    // runs and must check for itself whether the tween completed.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

// Uses no fixture, so no engine exists. Creating the tween logs the error and still returns a
// handle, and Complete on that handle leaves v at 0 because the setter is not called.
TEST(TweenWithoutEngine, HandlesAreInertAndLogged) {
    LogCapture logs;
    float v = 0.0f;
    auto t = DOTween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    t.Complete();
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Tweens need a running engine"));
}

TEST(TweenAfterEngine, HandleOutlivingTheEngineIsSafe) {
    Tween kept;
    float v = 0.0f;
    {
        // The world ends with this block while the handle lives on. The value is declared outside,
        // so the setter's reference stays good for as long as the world can run the tween.
        quillon::testing::EngineWorld world;
        kept = DOTween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        world.StepFrames(1);
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill();
    kept.Complete();
}

}  // namespace
