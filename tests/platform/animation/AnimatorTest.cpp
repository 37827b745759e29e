/*
 * Drives the animator and the older clip player through simulated time and checks which state is
 * current, which events fired and when, and what was warned about. Helper functions build
 * controllers in code; a receiver component on the same object turns each event into a line of
 * text with its time. Event names are bound to receiver methods once, before the tests start,
 * through a static object. Most tests set a controller, change parameters or call Play, then step
 * the engine before they look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationEvents.h"
#include "platform/animation/Animator.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

// Records the animation events it receives as "name:arg@time".
class EventReceiver : public Behaviour {
    QUILLON_COMPONENT(EventReceiver)

public:
    // Runs in parallel with Times: entry i of both belongs to the same call, because Note is the
    // only place that adds to them.
    std::vector<std::string> Calls;
    std::vector<float> Times;
    // When set, Hit switches this animator to the state "Other" while the animator is still
    // working through its events.
    Animator* PlayOnHit = nullptr;

    void Hit() { Note("Hit"); if (PlayOnHit) PlayOnHit->Play("Other"); }
    void Step(int n) { Note("Step:" + std::to_string(n)); }
    // Written in tenths as a whole number, so 1.5 becomes "15" and no float formatting gets into
    // the comparison.
    void Power(float f) { Note("Power:" + std::to_string(static_cast<int>(f * 10))); }
    void Say(const std::string& s) { Note("Say:" + s); }

private:
    void Note(std::string s) {
        Calls.push_back(std::move(s));
        Times.push_back(Time::GetTime());
    }
};

// A second type receiving through a registered base method.
class DerivedReceiver : public EventReceiver {
    QUILLON_COMPONENT(DerivedReceiver)
};

// The four methods differ in their parameter, which covers events with no argument, an int, a
// float and a string.
struct Registration {
    Registration() {
        AnimationEvents::Register<EventReceiver>("Hit", &EventReceiver::Hit);
        AnimationEvents::Register<EventReceiver>("Step", &EventReceiver::Step);
        AnimationEvents::Register<EventReceiver>("Power", &EventReceiver::Power);
        AnimationEvents::Register<EventReceiver>("Say", &EventReceiver::Say);
    }
};
// Constructed during static initialisation, so the names are known before the first test runs, and
// they stay registered for the whole process.
const Registration REGISTRATION;

AnimationEvent Event(float time, std::string fn, int i = 0, float f = 0, std::string s = {}) {
    AnimationEvent e;
    e.Time = time;
    e.FunctionName = std::move(fn);
    e.IntParameter = i;
    e.FloatParameter = f;
    e.StringParameter = std::move(s);
    return e;
}

// Attack can be entered from any state through its trigger. Idle leads to Run when both Move and
// ForwardInput allow it, or to Other when Mode is 3; Run falls back to Idle once Move is off.
// Other has no way out of its own.
std::shared_ptr<RuntimeAnimatorController> LocomotionController() {
    auto c = RuntimeAnimatorController::Create("Locomotion");
    c->AddParameter("Attack", AnimatorControllerParameterType::Trigger);
    c->AddParameter("Move", AnimatorControllerParameterType::Bool);
    c->AddParameter("ForwardInput", AnimatorControllerParameterType::Float);
    c->AddParameter("Mode", AnimatorControllerParameterType::Int);
    auto idle = AnimationClip::Create("IdleClip", 1.0f, true);
    auto attack = AnimationClip::Create("AttackClip", 0.5f, false);
    attack->AddEvent(Event(0.25f, "Hit"));
    auto run = AnimationClip::Create("RunClip", 1.0f, true);
    c->AddState("Idle", idle);
    c->AddState("Attack", attack);
    c->AddState("Run", run);
    c->AddState("Other", AnimationClip::Create("OtherClip", 1.0f, true));
    // States are indexed below in the order they were added: 0 Idle, 1 Attack, 2 Run, 3 Other.
    // Adding one in between would attach the transitions to the wrong states.
    auto& states = c->Layers[0].States;
    AnimatorStateTransition toAttack;
    toAttack.Destination = "Attack";
    toAttack.Conditions.push_back({AnimatorConditionMode::If, "Attack", 0});
    c->Layers[0].AnyStateTransitions.push_back(toAttack);
    AnimatorStateTransition back;  // back to Idle when the attack has played
    back.Destination = "Idle";
    back.HasExitTime = true;
    // Exit time is a fraction of the clip, so 1.0 on this 0.5 second clip means half a second
    // after the state was entered.
    back.ExitTime = 1.0f;
    states[1].Transitions.push_back(back);
    AnimatorStateTransition toRun;
    toRun.Destination = "Run";
    toRun.Conditions.push_back({AnimatorConditionMode::If, "Move", 0});
    // Both conditions of one transition must hold; two separate transitions would mean either.
    toRun.Conditions.push_back({AnimatorConditionMode::Greater, "ForwardInput", 0.5f});
    states[0].Transitions.push_back(toRun);
    AnimatorStateTransition toIdle;
    toIdle.Destination = "Idle";
    toIdle.Conditions.push_back({AnimatorConditionMode::IfNot, "Move", 0});
    states[2].Transitions.push_back(toIdle);
    AnimatorStateTransition modeOther;
    modeOther.Destination = "Other";
    modeOther.Conditions.push_back({AnimatorConditionMode::Equals, "Mode", 3});
    // Has to stay the last transition of Idle, because a test below reaches it with back() to
    // change its threshold.
    states[0].Transitions.push_back(modeOther);
    return c;
}

// One state whose looping clip carries the given events.
std::shared_ptr<RuntimeAnimatorController> SingleClip(std::vector<AnimationEvent> events, bool loop = true,
                                                      float stateSpeed = 1.0f) {
    auto c = RuntimeAnimatorController::Create("Single");
    auto clip = AnimationClip::Create("Swing", 1.0f, loop);
    for (auto& e : events) clip->AddEvent(e);
    // AddState hands back the new state, so the speed lands in the controller itself.
    c->AddState("Swing", clip).Speed = stateSpeed;
    return c;
}

class AnimatorTest : public EngineFixture {
protected:
    // Members are initialised in the order they are written, after the engine fixture they need:
    // the object must exist before components are added to it.
    GameObject* go = GameObject::Create("Hero");
    Animator* animator = go->AddComponent<Animator>();
    EventReceiver* receiver = go->AddComponent<EventReceiver>();
};

TEST_F(AnimatorTest, EventsFireAtTheirClipTimesOnEveryLoopWithTheirArguments) {
    // The events are added out of time order on purpose; they must still fire by their time in the
    // clip.
    animator->SetRuntimeAnimatorController(
        SingleClip({Event(0.75f, "Say", 0, 0, "peek"), Event(0.0f, "Step", 7), Event(0.25f, "Power", 0, 1.5f)}));
    StepSeconds(2.1);
    // In 2.1 seconds the one-second clip passes its start three times and the other two marks
    // twice, which makes seven calls.
    EXPECT_EQ(receiver->Calls, (std::vector<std::string>{"Step:7", "Power:15", "Say:peek", "Step:7", "Power:15",
                                                          "Say:peek", "Step:7"}));
    ASSERT_EQ(receiver->Times.size(), 7u);
    const float frame = 1.0f / 60.0f;
    // The event at 0 fires in the first step, and by then the clock already stands at one frame.
    const float expected[] = {frame, 0.25f, 0.75f, 1.0f, 1.25f, 1.75f, 2.0f};
    for (std::size_t i = 0; i < 7; ++i) {
        // An event is noticed at the end of the step that crosses it, so it may be up to one frame
        // late but not early. The small margin absorbs float rounding.
        EXPECT_GE(receiver->Times[i] + 1e-4f, expected[i]) << i;
        EXPECT_LT(receiver->Times[i], expected[i] + frame + 1e-4f) << i;
    }
}

TEST(AnimatorSpeedTest, SpeedScalesWhenEventsFire) {
    struct Case {
        float animatorSpeed;
        float stateSpeed;
        double seconds;
        std::size_t hits;
        float firstAt;
    };
    // Both speeds multiply. At 2 x 1 the 1.1 seconds cover 2.2 seconds of clip and cross the mark
    // at 0.5 and 1.5, which is 0.25 and 0.75 on the clock. At 0.5 x 1 only 0.55 seconds of clip
    // are covered, with the single hit at 1.0.
    const Case cases[] = {
        {1.0f, 1.0f, 1.1, 1, 0.5f},   // 0.5
        {2.0f, 1.0f, 1.1, 2, 0.25f},  // 0.25, 0.75
        {1.0f, 2.0f, 1.1, 2, 0.25f},
        {0.5f, 1.0f, 1.1, 1, 1.0f},
        {0.0f, 1.0f, 1.1, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // A new world for each case, because firstAt is compared with the world's clock and has to
        // be counted from its start.
        quillon::testing::EngineWorld world;
        GameObject* o = GameObject::Create("A");
        auto* a = o->AddComponent<Animator>();
        auto* r = o->AddComponent<EventReceiver>();
        a->SetRuntimeAnimatorController(SingleClip({Event(0.5f, "Hit")}, true, c.stateSpeed));
        a->SetSpeed(c.animatorSpeed);
        world.StepSeconds(c.seconds);
        ASSERT_EQ(r->Calls.size(), c.hits) << c.animatorSpeed << " x " << c.stateSpeed;
        // With speed 0 nothing fires, so there is no first time to read.
        if (c.hits > 0) {
            EXPECT_NEAR(r->Times[0], c.firstAt, 1.0f / 60.0f + 1e-4f);
        }
    }
}

TEST_F(AnimatorTest, NonLoopingClipFiresOnceAndKeepsCountingPastOne) {
    animator->SetRuntimeAnimatorController(SingleClip({Event(0.5f, "Hit")}, false));
    StepSeconds(3.0);
    EXPECT_EQ(receiver->Calls.size(), 1u);
    // Three seconds over a one-second clip give about 3, so the time is not held at 1 even though
    // the event does not come again.
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 2.9f);
}

TEST_F(AnimatorTest, MissingReceiverIsWarnedOncePerEvent) {
    animator->SetRuntimeAnimatorController(SingleClip({Event(0.1f, "FootDown"), Event(0.2f, "Hit")}));
    StepSeconds(3.0);
    // The clip loops and "FootDown" comes due three times, at 0.1, 1.1 and 2.1, yet warns once.
    // The next check rules out any other warning, so "Hit" found its receiver on each loop.
    EXPECT_EQ(Logs().Count("AnimationEvent 'FootDown' on animation 'Swing' has no receiver"), 1u);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 1u);
    EXPECT_EQ(receiver->Calls.size(), 3u);
}

TEST_F(AnimatorTest, ReceiversRegisteredUnderABaseTypeAndEveryComponentGetsTheCall) {
    go->AddComponent<DerivedReceiver>();
    EXPECT_TRUE(AnimationEvents::HasReceiver(*go, "Hit"));
    EXPECT_FALSE(AnimationEvents::HasReceiver(*go, "Nope"));
    // The object now carries the fixture's receiver and the derived one. The derived type was
    // never registered itself, but both are reached, and Send returns how many calls it made.
    EXPECT_EQ(AnimationEvents::Send(*go, Event(0, "Hit")), 2);
    EXPECT_EQ(go->GetComponent<DerivedReceiver>()->Calls.size(), 1u);
}

TEST_F(AnimatorTest, TriggerStartsTheAttackOnceAndExitTimeReturnsToIdle) {
    animator->SetRuntimeAnimatorController(LocomotionController());
    StepFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetTrigger("Attack");
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    // If the trigger were still set, the transition from any state would enter Attack again in
    // this frame and the time would stay at 0.
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack")) << "the trigger is used up";
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0f);
    // Attack lasts half a second and has already run for a frame or so, which is enough to pass
    // its exit time. The single "Hit" shows that it was played once.
    StepSeconds(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(receiver->Calls, std::vector<std::string>{"Hit"});
    // Set while no transition reads it, a trigger waits.
    animator->Play("Run");
    // Keeps Run from leaving for Idle, which it does as soon as Move is off, so the trigger is the
    // only reason to change state.
    animator->SetBool("Move", true);
    // Parameters can also be addressed by the hash of their name, here with the same effect as the
    // name.
    animator->SetTrigger(Animator::StringToHash("Attack"));
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

TEST_F(AnimatorTest, BoolFloatAndIntConditions) {
    animator->SetRuntimeAnimatorController(LocomotionController());
    animator->SetBool("Move", true);
    // Below the threshold of 0.5, so Move alone must not start the run.
    animator->SetFloat("ForwardInput", 0.4f);
    StepFrames(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "all conditions must hold";
    animator->SetFloat("ForwardInput", 0.6f);
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    animator->SetBool("Move", false);
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Move is off again by now, so of the two ways out of Idle only the one on Mode can apply.
    animator->SetInteger("Mode", 3);
    StepFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other"));
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("ForwardInput")), 0.6f);
    EXPECT_FALSE(animator->GetBool("Move"));
}

TEST_F(AnimatorTest, IntConditionsWithThresholdsNoIntHoldsNeverMatch) {
    // Thresholds read from content may be out of the int range or not a number.
    const float thresholds[] = {3e9f, -3e9f, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()};
    for (float threshold : thresholds) {
        // Built afresh for each threshold, because the next line changes the controller itself.
        auto c = LocomotionController();
        c->FindState("Idle")->Transitions.back().Conditions[0].Threshold = threshold;
        animator->SetRuntimeAnimatorController(c);
        // On x86 a plain cast of a float outside the int range, or of a NaN, to int gives the
        // smallest int. With Mode at that value, a comparison that simply cast the threshold would
        // match and leave Idle.
        animator->SetInteger("Mode", std::numeric_limits<int>::min());
        StepFrames(1);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << threshold;
    }
}

TEST_F(AnimatorTest, PlayByNameOrPathAndUnknownStatesAreWarned) {
    animator->SetRuntimeAnimatorController(LocomotionController());
    animator->Play("Run");
    // Play takes effect at once: the state is read here without a step in between.
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    // A state answers to its bare name and to its path with the layer name in front.
    EXPECT_TRUE(info.IsName("Base Layer.Run"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.Length, 1.0f);
    animator->Play("Other");
    StepSeconds(0.5);
    animator->Play("Other");  // already playing: goes on
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.5f, 0.02f);
    // Giving a start time makes Play begin again even in the state that is already playing.
    animator->Play("Other", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0f);
    animator->CrossFade("Attack", 0.2f);
    // The target counts as the current state from the moment of the call, not after the 0.2 given
    // for the fade.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
    animator->Play("Flying");
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "state 'Flying' could not be found"));
    // An unknown name leaves the current state alone.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
}

TEST_F(AnimatorTest, UnknownParametersAndMissingControllerAreWarnedOnce) {
    for (int i = 0; i < 3; ++i) animator->SetFloat("LateralInput", 1.0f);
    // Without a controller there are no parameters at all, so this warning comes before any about
    // a name.
    EXPECT_EQ(Logs().Count("is not playing an AnimatorController"), 1u);
    animator->SetRuntimeAnimatorController(LocomotionController());
    for (int i = 0; i < 3; ++i) animator->SetFloat("LateralInput", 1.0f);
    // A wrong type is reported apart from a missing name, and it too is reported once for three
    // calls.
    for (int i = 0; i < 3; ++i) animator->SetBool("ForwardInput", true);
    EXPECT_EQ(Logs().Count("parameter 'LateralInput' does not exist"), 1u);
    EXPECT_EQ(Logs().Count("parameter 'ForwardInput' is a Float, not a Bool"), 1u);
}

TEST_F(AnimatorTest, LayerWeightGatesItsEventsAndTheBaseLayerAlwaysWeighsOne) {
    // The base layer's clip has no events, so whatever the receiver gets must come from the second
    // layer.
    auto c = SingleClip({});
    c->AddLayer("Upper", 0.0f);
    auto upper = AnimationClip::Create("Wave", 1.0f, true);
    upper->AddEvent(Event(0.5f, "Hit"));
    c->AddState("Wave", upper, 1);
    animator->SetRuntimeAnimatorController(c);
    EXPECT_EQ(animator->LayerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    // The upper clip passes its mark at 0.5 in this time, but with a weight of 0 its event is held
    // back.
    StepSeconds(1.0);
    EXPECT_TRUE(receiver->Calls.empty());
    animator->SetLayerWeight(1, 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    // One second over a one-second loop crosses the mark once, wherever the clip stood when the
    // weight changed.
    StepSeconds(1.0);
    EXPECT_EQ(receiver->Calls.size(), 1u);
    // The base layer ignores the 0 and stays at 1, and the 7 for the other layer is cut down to 1.
    animator->SetLayerWeight(0, 0.0f);
    animator->SetLayerWeight(1, 7.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    // An index beyond the last layer is warned about and changes nothing else.
    animator->SetLayerWeight(5, 1.0f);
    EXPECT_TRUE(Logs().Contains("no layer 5"));
}

TEST_F(AnimatorTest, ControllerSwapStartsOverAndOldStateIsGone) {
    auto locomotion = LocomotionController();
    animator->SetRuntimeAnimatorController(locomotion);
    animator->SetBool("Move", true);
    animator->SetFloat("ForwardInput", 1.0f);
    StepSeconds(0.5);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    animator->SetRuntimeAnimatorController(SingleClip({}));
    // The new controller's first state is current right after the swap, before any step.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0f);
    EXPECT_FALSE(animator->HasParameter("Move"));
    // This is the same controller object as before. Its parameters read as unset, so their values
    // are kept by the animator and not in the controller that others may share.
    animator->SetRuntimeAnimatorController(locomotion);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(animator->GetBool("Move"));
    EXPECT_FLOAT_EQ(animator->GetFloat("ForwardInput"), 0.0f);
}

TEST_F(AnimatorTest, PlayFromAnEventStopsTheRestOfThatStep) {
    receiver->PlayOnHit = animator;
    auto c = LocomotionController();
    // The clip is held by pointer, so events added here are part of the controller set below.
    auto clip = c->FindState("Idle")->Motion;
    clip->AddEvent(Event(0.1f, "Hit"));
    clip->AddEvent(Event(0.1f, "Step", 1));
    animator->SetRuntimeAnimatorController(c);
    StepSeconds(0.2);
    // Both events lie at 0.1 and are due in the same step. The Play call made from Hit leaves the
    // clip, so Step, next in line, is dropped.
    EXPECT_EQ(receiver->Calls, std::vector<std::string>{"Hit"});
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Other"));
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileTimeIsStopped) {
    animator->SetRuntimeAnimatorController(SingleClip({Event(0.5f, "Hit")}));
    // A time scale of 0 stops scaled time while the engine goes on stepping.
    Time::SetTimeScale(0.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(receiver->Calls.empty());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).NormalizedTime, 0.0f);
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // The time scale is still 0, so the half second needed for the event can only come from
    // unscaled time.
    StepSeconds(1.0);
    EXPECT_EQ(receiver->Calls.size(), 1u);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndHidingResetsToTheDefaultState) {
    animator->SetRuntimeAnimatorController(LocomotionController());
    animator->Play("Run");
    animator->SetEnabled(false);
    StepSeconds(0.5);
    animator->SetEnabled(true);
    // The keep flag is still off, so after being disabled and enabled the animator is back in its
    // first state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // With the flag on, Run has to survive even the whole object being switched off and on.
    animator->KeepAnimatorStateOnDisable = true;
    animator->Play("Run");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

// Hides its object from an animation event (a death clip that ends by hiding the body).
class HideReceiver : public Behaviour {
    QUILLON_COMPONENT(HideReceiver)

public:
    void Hide() { GetGameObject()->SetActive(false); }
};

TEST_F(AnimatorTest, HidingFromAnEventLeavesTheDefaultStateForTheNextShow) {
    // Registered here because the type is declared after the static registration above; it must be
    // done before the event is sent.
    AnimationEvents::Register<HideReceiver>("Hide", &HideReceiver::Hide);
    go->AddComponent<HideReceiver>();
    auto c = RuntimeAnimatorController::Create("Death");
    c->AddState("Idle", AnimationClip::Create("IdleClip", 1.0f, true));
    auto die = AnimationClip::Create("DieClip", 1.0f, false);
    die->AddEvent(Event(0.2f, "Hide"));
    die->AddEvent(Event(0.3f, "Step", 7));
    c->AddState("Die", die);
    c->AddState("Other", AnimationClip::Create("OtherClip", 1.0f, true));
    // Both states get a way out at half their clip. If the step went on after the hiding event,
    // from either state, it would end in Other and the checks below would notice.
    for (const char* from : {"Idle", "Die"}) {
        AnimatorStateTransition t;
        t.Destination = "Other";
        t.HasExitTime = true;
        t.ExitTime = 0.5f;
        c->FindState(from)->Transitions.push_back(t);
    }
    animator->SetRuntimeAnimatorController(c);
    animator->Play("Die");
    // A single step of 0.6 crosses the hiding event at 0.2, the next event at 0.3 and the exit
    // time at 0.5, so all that must not happen lies in the same step.
    animator->Advance(0.6f);
    EXPECT_TRUE(receiver->Calls.empty()) << "nothing after the hiding event runs in that step";
    go->SetActive(true);
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Idle"));
    // No part of the 0.6 may be carried over into the first state.
    EXPECT_FLOAT_EQ(info.NormalizedTime, 0.0f);
}

TEST(AnimatorHashTest, StringToHashIsCrc32) {
    EXPECT_EQ(Animator::StringToHash(""), 0);
    // The standard check value of CRC-32. The hash is returned as a signed int and this value has
    // its top bit set, so it is compared as unsigned.
    EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("123456789")), 0xCBF43926u);
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("Run"));
}

class LegacyAnimationTest : public EngineFixture {
protected:
    GameObject* go = GameObject::Create("Door");
    Animation* animation = go->AddComponent<Animation>();
    EventReceiver* receiver = go->AddComponent<EventReceiver>();
};

TEST_F(LegacyAnimationTest, PlaysNamedClipsByWrapModeWithEvents) {
    // The clips are added below under "Open" and "Spin", and these keys, not the clips' own
    // lower-case names, are what Play and IsPlaying are asked for.
    auto open = AnimationClip::Create("open", 0.5f);
    open->AddEvent(Event(0.4f, "Hit"));
    auto spin = AnimationClip::Create("spin", 0.25f, true);
    spin->AddEvent(Event(0.1f, "Step", 2));
    animation->AddClip(open, "Open");
    animation->AddClip(spin, "Spin");
    EXPECT_EQ(animation->GetClipCount(), 2);
    EXPECT_EQ(animation->GetClip("Spin"), spin);

    animation->SetClip(open);
    // Without a name the clip given to SetClip is played, and it is still reported under the key
    // it was added with.
    EXPECT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying("Open"));
    StepSeconds(0.6);
    // The clip is 0.5 long and does not loop, so by 0.6 it has ended by itself.
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(receiver->Calls, std::vector<std::string>{"Hit"});

    EXPECT_TRUE(animation->Play("Spin"));
    StepSeconds(1.0);
    EXPECT_TRUE(animation->IsPlaying());
    // The quarter-second loop fires four times in one second, and the "Hit" from before makes
    // five.
    EXPECT_EQ(receiver->Calls.size(), 5u);  // 0.1, 0.35, 0.6, 0.85

    animation->SetWrapMode(WrapMode::ClampForever);
    // With Default the clip leaves the choice to the component, which now clamps forever: after
    // 1.0 second the time stands at the clip's end, 0.5, and it still counts as playing.
    open->Wrap = WrapMode::Default;
    animation->Play("Open");
    StepSeconds(1.0);
    EXPECT_TRUE(animation->IsPlaying("Open"));
    EXPECT_FLOAT_EQ(animation->Time(), 0.5f);

    // An unknown key is refused through the return value as well as by a warning.
    EXPECT_FALSE(animation->Play("Close"));
    EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'Close' could not be played"));
}

}  // namespace
