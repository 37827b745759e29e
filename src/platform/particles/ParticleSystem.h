#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "platform/object/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

namespace quillon::platform {

template <class T>
class Reflection;

// A value that is a constant or random between two constants.
struct MinMaxCurve {
    enum class CurveMode { Constant, TwoConstants };
    CurveMode Mode = CurveMode::Constant;
    float Constant = 0.0f;
    float ConstantMin = 0.0f;
    float ConstantMax = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float constant) : Constant(constant) {}  // NOLINT(implicit)
    MinMaxCurve(float min, float max) : Mode(CurveMode::TwoConstants), ConstantMin(min), ConstantMax(max) {}
    // The constant, or a value between the two (`t` in [0, 1]).
    float Evaluate(float t = 0.5f) const {
        return Mode == CurveMode::Constant ? Constant : ConstantMin + (ConstantMax - ConstantMin) * t;
    }
};

// One live particle, in the system's simulation space.
struct Particle {
    Vector3 Position{0, 0, 0};
    Vector3 Velocity{0, 0, 0};
    Color32 StartColor{255, 255, 255, 255};
    float StartSize = 1.0f;
    float StartLifetime = 5.0f;
    float RemainingLifetime = 5.0f;  // a particle set back with 0 or less dies
};

struct ParticleCollisionEvent {
    Vector3 Intersection{0, 0, 0};
    Vector3 Normal{0, 0, 0};
    Vector3 Velocity{0, 0, 0};
    Ref<GameObject> Other;             // the object hit
    Ref<Component> ColliderComponent;  // its collider, when the reporter knows it
};

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone };

struct ParticleBurst {
    float Time = 0.0f;
    MinMaxCurve Count{30.0f};
    int Cycles = 1;
    float RepeatInterval = 0.01f;
};

// Particles spawned by rate and bursts, aging and dying; no drawing. With the collision module
// enabled each particle's move in a step is a ray against the solid colliders on the module's
// layers: a particle that meets one stops at the surface, bounces off it and is reported with the
// point and the surface normal. Collisions reach OnParticleCollision through ReportCollisions (the
// simulation, or code and tests reporting their own).
class ParticleSystem : public Behaviour {
    QUILLON_COMPONENT(ParticleSystem)

public:
    static void Reflect(Reflection<ParticleSystem>& r);
    struct MainModule {
        float Duration = 5.0f;
        bool Loop = true;
        MinMaxCurve StartLifetime{5.0f};
        MinMaxCurve StartSpeed{5.0f};
        MinMaxCurve StartSize{1.0f};
        Color StartColor{1, 1, 1, 1};
        float SimulationSpeed = 1.0f;
        bool PlayOnAwake = true;
        int MaxParticles = 1000;
        float GravityModifier = 0.0f;
        ParticleSystemSimulationSpace SimulationSpace = ParticleSystemSimulationSpace::Local;
        bool UseUnscaledTime = false;
    };
    struct EmissionModule {
        bool Enabled = true;
        MinMaxCurve RateOverTime{10.0f};  // particles per second
        std::vector<ParticleBurst> Bursts;
        int BurstCount() const { return static_cast<int>(Bursts.size()); }
    };
    struct ShapeModule {
        bool Enabled = true;
        ParticleSystemShapeType ShapeType = ParticleSystemShapeType::Cone;
        float Radius = 1.0f;
        float Angle = 25.0f;  // cone half angle, degrees
    };

    struct CollisionModule {
        bool Enabled = false;
        int CollidesWith = -1;        // layer mask of the colliders particles meet
        float Bounce = 1.0f;          // share of the speed into the surface sent back out
        float Dampen = 0.0f;          // share of the whole speed lost at each collision
        float LifetimeLoss = 0.0f;    // share of the start lifetime lost at each collision
        bool SendCollisionMessages = true;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    MainModule& Main() { return main_; }
    const MainModule& Main() const { return main_; }
    EmissionModule& Emission() { return emission_; }
    const EmissionModule& Emission() const { return emission_; }
    ShapeModule& Shape() { return shape_; }
    CollisionModule& Collision() { return collision_; }
    const CollisionModule& Collision() const { return collision_; }

    // With children: every particle system below this object too (inactive ones included).
    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior stopBehavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Spawns `count` particles now.
    void Emit(int count);
    // Advances by `seconds` of simulation time (Update does it each frame).
    void Simulate(float seconds);

    // Playing: from Play until emission has ended and the last particle died, or Stop.
    bool IsPlaying() const { return state_ == State::Playing; }
    bool IsEmitting() const { return state_ == State::Playing && !emissionDone_; }
    // Stopped and no particle left.
    bool IsStopped() const { return state_ == State::Stopped; }
    bool IsPaused() const { return state_ == State::Paused; }
    bool IsAlive() const { return state_ == State::Playing || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time_); }
    float TotalTime() const { return static_cast<float>(totalTime_); }

    // Copies up to out.size() live particles; returns how many.
    int GetParticles(std::span<Particle> out) const;
    int GetParticles(std::vector<Particle>& out) const { return GetParticles(std::span<Particle>(out)); }
    // The live particles become the first `count` entries (those with no lifetime left dropped).
    void SetParticles(std::span<const Particle> particles, int count = -1);

    // A collision of this system's particles with `other`: the events of this one call become
    // readable through GetCollisionEvents(other), then OnParticleCollision runs on the behaviours
    // of this object (with `other`) and of `other` (with this object).
    void ReportCollision(GameObject& other, const Vector3& intersection, const Vector3& normal,
                         const Vector3& velocity = Vector3(0, 0, 0), Component* collider = nullptr);
    void ReportCollisions(GameObject& other, std::span<const ParticleCollisionEvent> events);
    // The events of the latest collision call with `other` this frame; returns their number.
    int GetCollisionEvents(GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
    int GetSafeCollisionEventSize() const;

    std::uint32_t RandomSeed = 0;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Stopping, Paused };
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void Spawn(int count);
    void EmitBursts(double from, double to, bool includeStart);
    void Collide(float dt);
    float Random01();
    std::vector<ParticleSystem*> Systems(bool withChildren);

    MainModule main_;
    EmissionModule emission_;
    ShapeModule shape_;
    CollisionModule collision_;
    State state_ = State::Stopped;
    State pausedFrom_ = State::Stopped;
    bool emissionDone_ = false;
    bool fresh_ = false;
    double time_ = 0.0;
    double totalTime_ = 0.0;
    double emitCarry_ = 0.0;
    std::vector<Particle> particles_;
    std::mt19937 rng_{0x51A7u};
    bool seeded_ = false;
    struct Collisions {
        int OtherId = 0;
        std::vector<ParticleCollisionEvent> Events;
    };
    std::vector<Collisions> collisions_;
    struct Hit {
        Ref<GameObject> Other;
        ParticleCollisionEvent Event;
    };
    std::vector<Hit> hits_;  // scratch of one step
    std::vector<ParticleCollisionEvent> grouped_;
};

}  // namespace quillon::platform
