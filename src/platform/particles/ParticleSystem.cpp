/*
 * Simulates particles on the CPU. Each Update drops the last frame's collision events and calls
 * Simulate, which ages and moves the particles, removes expired ones, emits new ones and stops the
 * system once emission is over and none are left. Play, Pause, Stop and Emit work by changing the
 * state that Simulate reads; Stopping means that living particles run out without new emission.
 * Collision listeners run only after the particle loop, because they may change or destroy the
 * system.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/loop/Time.h"
#include "platform/content/Reflection.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace quillon::platform {
namespace {

constexpr float GRAVITY = -9.81f;
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Calls OnParticleCollision on every behaviour of `target`, over handles taken first.
void SendCollision(GameObject& target, GameObject& other) {
    // A listener may add or destroy components, which would break a loop over the live list; a
    // receiver destroyed by an earlier one reads null and is skipped.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : target.Components()) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    }
    for (auto& ref : receivers) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        Engine::RunComponentCall(b, "OnParticleCollision", [&] { b->OnParticleCollision(other); });
    }
}

}  // namespace

// Copies settings only, so a copy does not take over the particles, clock or random state of the
// original.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other),
      RandomSeed(other.RandomSeed),
      main_(other.main_),
      emission_(other.emission_),
      shape_(other.shape_),
      collision_(other.collision_) {}

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
    if (!withChildren || !GetGameObject()) return {this};
    return GetGameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* ps : Systems(withChildren)) ps->PlaySelf();
}

void ParticleSystem::PlaySelf() {
    if (state_ == State::Playing) return;
    if (state_ == State::Paused) {
        // Resuming goes back to the state before the pause with its clocks intact, so a system
        // paused while Stopping goes on stopping. One paused while Stopped falls through to a
        // fresh start.
        state_ = pausedFrom_;
        if (state_ != State::Stopped) return;
    }
    state_ = State::Playing;
    emissionDone_ = false;
    // Makes the first step include bursts at exactly its start time; later steps leave their start
    // out, since the step before covered it.
    fresh_ = true;
    time_ = 0.0;
    totalTime_ = 0.0;
    emitCarry_ = 0.0;
}

void ParticleSystem::Pause(bool withChildren) {
    for (auto* ps : Systems(withChildren)) {
        // A second Pause would overwrite pausedFrom_ with Paused, and Play could no longer resume.
        if (ps->state_ == State::Paused) continue;
        ps->pausedFrom_ = ps->state_;
        ps->state_ = State::Paused;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior stopBehavior) {
    for (auto* ps : Systems(withChildren)) ps->StopSelf(stopBehavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    emissionDone_ = true;
    time_ = 0.0;
    // Remaining particles need Stopping, because Simulate does nothing in Stopped and they would
    // freeze.
    state_ = particles_.empty() ? State::Stopped : State::Stopping;
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* ps : Systems(withChildren)) {
        ps->particles_.clear();
        // Stopping only waits for particles to run out, so it ends here. Playing continues to
        // emit, and Paused stays paused.
        if (ps->state_ == State::Stopping) ps->state_ = State::Stopped;
    }
}

float ParticleSystem::Random01() {
    // Seeding waits for the first draw, so RandomSeed can be set after construction; a change
    // after that draw is not picked up here. A seed of 0 leaves the generator as it was
    // constructed.
    if (!seeded_) {
        if (RandomSeed != 0) rng_.seed(RandomSeed);
        seeded_ = true;
    }
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
    // Lets the new particles of a stopped system age and move without starting its regular
    // emission.
    if (state_ == State::Stopped && !particles_.empty()) state_ = State::Stopping;
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    // With MaxParticles 100 and 95 alive, a request for 10 adds 5. The lower bound covers a limit
    // set below the number already alive.
    const int room = std::max(0, main_.MaxParticles - static_cast<int>(particles_.size()));
    count = std::min(count, room);
    Transform* t = GetTransform();
    const bool world = main_.SimulationSpace == ParticleSystemSimulationSpace::World && t;
    for (int i = 0; i < count; ++i) {
        Vector3 dir(0, 0, 1);
        Vector3 offset(0, 0, 0);
        if (shape_.Enabled) {
            // A direction drawn evenly over the sphere, then bent to the shape.
            const float z = Random01() * 2.0f - 1.0f;
            const float a = Random01() * 6.2831853f;
            // Completes a unit vector: z = 0.6 gives r = 0.8. The lower bound keeps a rounding
            // error from putting a negative number under the root.
            const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            Vector3 s(r * std::cos(a), r * std::sin(a), z);
            switch (shape_.ShapeType) {
                case ParticleSystemShapeType::Sphere: dir = s; break;
                // Folds the lower half onto the upper one, which keeps the directions evenly
                // spread.
                case ParticleSystemShapeType::Hemisphere: dir = Vector3(s.x, s.y, std::fabs(s.z)); break;
                case ParticleSystemShapeType::Cone: {
                    // The sideways distance at one unit forward. An angle of 45 gives a tangent of
                    // 1, so a draw of 0.5 leans about 26.6 degrees. The clamp to 89 keeps clear of
                    // 90, where the tangent has no finite value.
                    const float spread = std::tan(std::clamp(shape_.Angle, 0.0f, 89.0f) * DEG_TO_RAD) * Random01();
                    dir = glm::normalize(Vector3(std::cos(a) * spread, std::sin(a) * spread, 1.0f));
                    // Cone particles start on a flat disc, at the same angle they lean towards, so
                    // they spread outwards from its centre.
                    s = Vector3(std::cos(a), std::sin(a), 0.0f);
                    break;
                }
            }
            offset = s * (shape_.Radius * Random01());
        }
        Particle p;
        const float speed = main_.StartSpeed.Evaluate(Random01());
        p.Position = offset;
        p.Velocity = dir * speed;
        // World particles get their pose from the transform once, here, so later moves of the
        // emitter do not drag them along. Transform scale affects the starting offset but not the
        // speed.
        if (world) {
            p.Position = t->TransformPoint(offset);
            p.Velocity = t->TransformDirection(dir) * speed;
        }
        p.StartColor = Color32::FromColor(main_.StartColor);
        p.StartSize = main_.StartSize.Evaluate(Random01());
        p.StartLifetime = main_.StartLifetime.Evaluate(Random01());
        p.RemainingLifetime = p.StartLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitBursts(double from, double to, bool includeStart) {
    for (const auto& b : emission_.Bursts) {
        // Zero or negative Cycles count as one, and a negative interval as 0. Time 0, 3 cycles and
        // interval 0.5 give bursts at 0, 0.5 and 1.0; a step from 0.4 to 0.6 fires only the
        // second.
        for (int c = 0; c < std::max(1, b.Cycles); ++c) {
            const double at = b.Time + c * static_cast<double>(std::max(0.0f, b.RepeatInterval));
            // The end is included and the start normally is not, so a burst on the boundary of two
            // steps fires once.
            if ((includeStart ? at >= from : at > from) && at <= to) {
                const double count = std::round(b.Count.Evaluate(Random01()));
                // Capped before the cast, so a huge count cannot overflow the int.
                if (count >= 1.0) Spawn(static_cast<int>(std::min(count, static_cast<double>(main_.MaxParticles))));
            }
        }
    }
}

void ParticleSystem::Update() {
    // Collision events are read within the frame they were reported in.
    collisions_.clear();
    const float dt = main_.UseUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Simulate(dt * main_.SimulationSpeed);
}

void ParticleSystem::Simulate(float seconds) {
    // Stopping passes this test, so leftover particles still age and move.
    if (state_ == State::Stopped || state_ == State::Paused || seconds < 0) return;
    const double dt = seconds;
    // Age what lives, then add what this step emits.
    const Vector3 gravity(0, GRAVITY * main_.GravityModifier, 0);
    for (auto& p : particles_) {
        p.RemainingLifetime -= static_cast<float>(dt);
        // Velocity changes before position, so this step's movement already includes this step's
        // gravity.
        p.Velocity += gravity * static_cast<float>(dt);
    }
    if (collision_.Enabled) {
        Collide(static_cast<float>(dt));
    } else {
        for (auto& p : particles_) p.Position += p.Velocity * static_cast<float>(dt);
    }
    // Runs after Collide, so lifetime lost in a hit can end a particle within the same step.
    // Particles emitted below are not aged until the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.RemainingLifetime <= 0.0f; });

    if (state_ == State::Playing && !emissionDone_) {
        // The lower bound keeps fmod from dividing by zero.
        const double duration = std::max(0.0001f, main_.Duration);
        const bool includeStart = fresh_;
        fresh_ = false;
        const double before = time_;
        double after = before + dt;
        totalTime_ += dt;
        double emitting = dt;
        if (!main_.Loop && after >= duration) {
            // Only the part of the step inside the duration emits: with duration 5, a step of 0.5
            // from 4.9 emits for 0.1 and ends at 5.
            emitting = std::max(0.0, duration - before);
            after = duration;
        }
        if (emission_.Enabled) {
            if (main_.Loop && after >= duration) {
                // A wrapping step is split in two: with duration 2, a step of 0.5 from 1.8 covers
                // 1.8 to 2.0 and then 0 to 0.3. The second window includes its start, so bursts at
                // time 0 fire in each new cycle.
                EmitBursts(before, duration, includeStart);
                // Whole cycles skipped by a long step fire their bursts once at most.
                EmitBursts(0.0, std::fmod(after - duration, duration), true);
            } else {
                EmitBursts(before, after, includeStart);
            }
            // Fractions carry over between steps: at rate 10 and steps of 0.016, each adds 0.16,
            // so the seventh reaches 1.12, spawns one and keeps 0.12.
            emitCarry_ += emission_.RateOverTime.Evaluate(Random01()) * emitting;
            if (!(emitCarry_ >= 0.0)) emitCarry_ = 0.0;  // a negative or broken rate emits nothing
            const double whole = std::floor(emitCarry_);
            emitCarry_ -= whole;
            // No more than the system can hold: a long step must not overflow the count.
            Spawn(static_cast<int>(std::min(whole, static_cast<double>(std::max(0, main_.MaxParticles)))));
        }
        if (after >= duration) {
            if (main_.Loop) {
                after = std::fmod(after, duration);
            } else {
                // The state stays Playing while the last particles live; the test below turns it
                // to Stopped when they are gone.
                emissionDone_ = true;
            }
        }
        time_ = after;
    }
    // A looping system that is playing is not stopped by being empty for a moment.
    if ((emissionDone_ || state_ == State::Stopping) && particles_.empty()) {
        state_ = State::Stopped;
        time_ = 0.0;
    }
}

void ParticleSystem::Collide(float dt) {
    PhysicsWorld* world = PhysicsWorld::Current();
    const Transform* t = GetTransform();
    // Without a physics world or a transform there is nothing to cast against, so particles move
    // freely.
    if (!world || !t) {
        for (auto& p : particles_) p.Position += p.Velocity * dt;
        return;
    }
    const bool local = main_.SimulationSpace == ParticleSystemSimulationSpace::Local;
    hits_.clear();
    for (auto& p : particles_) {
        // Rays are cast in world space, so local particles are converted here and converted back
        // after a hit.
        const Vector3 from = local ? t->TransformPoint(p.Position) : p.Position;
        const Vector3 velocity = local ? t->TransformDirection(p.Velocity) : p.Velocity;
        const float length = glm::length(velocity) * dt;
        RaycastHit hit;
        // Written as a negation so that a NaN length also skips the cast, along with the zero
        // length that would divide by zero. The ray covers the whole distance of this step, so a
        // fast particle cannot jump through a thin collider.
        if (!(length > 0.0f) ||
            !world->Raycast(from, velocity / glm::length(velocity), length, collision_.CollidesWith,
                            QueryTriggerInteraction::Ignore, &hit)) {
            p.Position += p.Velocity * dt;
            continue;
        }
        // Stop at the surface, just off it, and send the speed into it back out.
        const float into = glm::dot(velocity, hit.Normal);
        // Heading into the surface makes this product negative. Velocity (0, -4, 0) on normal (0,
        // 1, 0) with Bounce 0.5 gives -4, and the result is (0, 2, 0). Bounce 0 removes only the
        // part into the surface, so the particle slides.
        Vector3 bounced = velocity - hit.Normal * (into * (1.0f + std::clamp(collision_.Bounce, 0.0f, 1.0f)));
        bounced *= 1.0f - std::clamp(collision_.Dampen, 0.0f, 1.0f);
        // The small gap keeps the next ray from starting on the surface itself. The rest of this
        // step's distance is given up.
        const Vector3 at = hit.Point + hit.Normal * 1e-3f;
        p.Position = local ? t->InverseTransformPoint(at) : at;
        p.Velocity = local ? t->InverseTransformDirection(bounced) : bounced;
        // A share of the starting lifetime, not of what remains: 0.25 of a 4 second life costs 1
        // second at each hit.
        p.RemainingLifetime -= p.StartLifetime * std::clamp(collision_.LifetimeLoss, 0.0f, 1.0f);
        if (!collision_.SendCollisionMessages || !hit.GetGameObject()) continue;
        ParticleCollisionEvent e;
        e.Intersection = hit.Point;
        e.Normal = hit.Normal;
        // The velocity on arrival, before bounce and damping.
        e.Velocity = velocity;
        e.Other = hit.GetCollider()->GetGameObject();
        e.ColliderComponent = hit.GetCollider();
        // Only recorded here: a listener called now could clear or emit particles while this loop
        // walks them.
        hits_.push_back(Hit{e.Other, e});
    }
    // One report per object met, with all of its events of this step.
    const Ref<Component> self(this);
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        if (!self) return;  // destroyed at once by a listener
        GameObject* other = hits_[i].Other.Get();
        if (!other) continue;
        grouped_.clear();
        for (std::size_t j = i; j < hits_.size(); ++j) {
            if (hits_[j].Other.Get() != other) continue;
            grouped_.push_back(hits_[j].Event);
            // Emptied so the outer loop skips it later. For hits A, B, A the first pass reports
            // both A events and clears the third slot, and the second pass reports B.
            if (j != i) hits_[j].Other = Ref<GameObject>();
        }
        ReportCollisions(*other, grouped_);
    }
    if (self) hits_.clear();
}

// Copies as many as fit and returns that number; the rest are left out without an error.
int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int count) {
    std::size_t n = particles.size();
    // A negative count takes the whole span; a larger one is cut to the span's size.
    if (count >= 0) n = std::min(n, static_cast<std::size_t>(count));
    n = std::min(n, static_cast<std::size_t>(std::max(0, main_.MaxParticles)));
    particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
    std::erase_if(particles_, [](const Particle& p) { return p.RemainingLifetime <= 0.0f; });
    // As in Emit, a stopped system must leave Stopped for the given particles to run.
    if (state_ == State::Stopped && !particles_.empty()) state_ = State::Stopping;
}

void ParticleSystem::ReportCollision(GameObject& other, const Vector3& intersection, const Vector3& normal,
                                     const Vector3& velocity, Component* collider) {
    ParticleCollisionEvent e;
    e.Intersection = intersection;
    e.Normal = normal;
    e.Velocity = velocity;
    e.Other = &other;
    e.ColliderComponent = collider;
    // A single contact takes the same path as a group, so it also replaces events already stored
    // for that object.
    ReportCollisions(other, std::span<const ParticleCollisionEvent>(&e, 1));
}

void ParticleSystem::ReportCollisions(GameObject& other, std::span<const ParticleCollisionEvent> events) {
    const int id = other.GetInstanceID();
    // Entries are keyed by instance number, so looking one up does not need the stored object to
    // be alive.
    auto it = std::find_if(collisions_.begin(), collisions_.end(), [&](const Collisions& c) { return c.OtherId == id; });
    if (it == collisions_.end()) {
        collisions_.push_back(Collisions{id, {}});
        it = collisions_.end() - 1;
    }
    // Replaces what an earlier report of this frame stored for the object. It must happen before
    // the listeners run, since they may ask for these events through GetCollisionEvents.
    it->Events.assign(events.begin(), events.end());
    for (auto& e : it->Events) {
        if (!e.Other) e.Other = &other;
    }
    GameObject* self = GetGameObject();
    if (!self) return;
    // A listener may destroy either object, and this system with it, so only these local handles
    // are used after the first call.
    Ref<GameObject> keepSelf(self);
    Ref<GameObject> keepOther(&other);
    SendCollision(*self, other);
    // The other object is told second, and only if both are still alive. When both are the same
    // object, it has already been told.
    if (keepOther && keepSelf && keepOther.Get() != keepSelf.Get()) SendCollision(*keepOther, *keepSelf);
}

int ParticleSystem::GetCollisionEvents(GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
    // Cleared first, so an object without events this frame gives an empty list and 0.
    out.clear();
    const int id = other.GetInstanceID();
    for (const auto& c : collisions_) {
        if (c.OtherId == id) {
            out = c.Events;
            break;
        }
    }
    return static_cast<int>(out.size());
}

int ParticleSystem::GetSafeCollisionEventSize() const {
    // The largest group of any one object, so a buffer of this size holds the events of whichever
    // object is asked for.
    std::size_t most = 0;
    for (const auto& c : collisions_) most = std::max(most, c.Events.size());
    return static_cast<int>(most);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone, without going through the children as Play does by default or on
    // request.
    if (main_.PlayOnAwake) PlaySelf();
}

// Clearing leaves the system Stopped, so enabling it again with PlayOnAwake starts from the
// beginning.
void ParticleSystem::OnDisable() { StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear); }

// A constant is a number; two constants are [min, max].
template <>
struct JsonCodec<MinMaxCurve> {
    static void Write(const MinMaxCurve& value, JsonValue& out) {
        if (value.Mode == MinMaxCurve::CurveMode::Constant) {
            out = value.Constant;
        } else {
            out = JsonValue::array({value.ConstantMin, value.ConstantMax});
        }
    }
    // Anything but a number or a pair of numbers fails with a message and leaves the value
    // unchanged.
    static bool Read(const JsonValue& in, MinMaxCurve& value, JsonReader& reader) {
        if (in.is_number()) {
            value = MinMaxCurve(in.get<float>());
            return true;
        }
        if (in.is_array() && in.size() == 2 && in[0].is_number() && in[1].is_number()) {
            value = MinMaxCurve(in[0].get<float>(), in[1].get<float>());
            return true;
        }
        return reader.Fail("Expected a number or [min, max] but found " + json_detail::TypeName(in) + ".");
    }
};

QUILLON_ENUM_NAMES(ParticleSystemSimulationSpace, Local, World)
QUILLON_ENUM_NAMES(ParticleSystemShapeType, Sphere, Hemisphere, Cone)
QUILLON_FIELDS_OF(ParticleBurst, Time, Count, Cycles, RepeatInterval)
QUILLON_FIELDS_OF(ParticleSystem::MainModule, Duration, Loop, StartLifetime, StartSpeed, StartSize, StartColor,
                  SimulationSpeed, PlayOnAwake, MaxParticles, GravityModifier, SimulationSpace, UseUnscaledTime)
QUILLON_FIELDS_OF(ParticleSystem::EmissionModule, Enabled, RateOverTime, Bursts)
QUILLON_FIELDS_OF(ParticleSystem::ShapeModule, Enabled, ShapeType, Radius, Angle)
QUILLON_FIELDS_OF(ParticleSystem::CollisionModule, Enabled, CollidesWith, Bounce, Dampen, LifetimeLoss,
                  SendCollisionMessages)

void ParticleSystem::Reflect(Reflection<ParticleSystem>& r) {
    // The same five members that the copy constructor carries over; playback state is in neither.
    r.Field("Main", &ParticleSystem::main_)
        .Field("Emission", &ParticleSystem::emission_)
        .Field("Shape", &ParticleSystem::shape_)
        .Field("Collision", &ParticleSystem::collision_)
        .Field("RandomSeed", &ParticleSystem::RandomSeed);
}

}  // namespace quillon::platform
