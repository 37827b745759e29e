#pragma once

#include <cstdint>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/physics/ColliderGrid.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WorldShape.h"

namespace quillon::platform {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;

// The physics of one engine: the enabled colliders and bodies, the layer matrix, queries, and the
// fixed step (body integration, then trigger detection over a uniform grid, then trigger calls).
// The grid divides the ground plane (x and z) into square cells: the game's worlds are flat, so
// heights are left to the bounds test. Queries use a second, lasting grid of the colliders' shapes
// (ColliderGrid) that re-files a collider only when its pose or shape fields changed, so a query looks
// at the colliders near its path and still sees objects moved since the last step.
class PhysicsWorld {
public:
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;
    // A collider that spans more grid cells than this is tested against all others instead.
    static constexpr int MAX_CELLS_PER_COLLIDER = 64;
    // Moving bodies against solid colliders: the gap kept to surfaces, the share of the speed into a
    // surface taken from the speed along it (friction), and the slides per step.
    static constexpr float BODY_SKIN = 0.005f;
    static constexpr float BODY_FRICTION = 0.6f;
    static constexpr int BODY_SLIDES = 3;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world (made on first use); null without a running engine.
    static PhysicsWorld* Current();

    // One fixed step of `dt` seconds.
    void Step(float dt);

    Vector3 Gravity{0.0f, -9.81f, 0.0f};
    bool QueriesHitTriggers = true;
    void SetCellSize(float size);
    float CellSize() const { return cellSize_; }

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    std::size_t ColliderCount() const { return colliders_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }
    // Trigger pairs touching after the last step.
    std::size_t ContactCount() const;

    // --- queries (fresh world shapes, so they see transforms moved since the last step) ---
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                 RaycastHit* hit);
    int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    bool ShapeCast(const physics::WorldShape& shape, Vector3 direction, float maxDistance, int layerMask,
                   QueryTriggerInteraction triggers, RaycastHit* hit);
    int ShapeCastAll(const physics::WorldShape& shape, Vector3 direction, float maxDistance, int layerMask,
                     QueryTriggerInteraction triggers, std::vector<RaycastHit>& out);
    int Overlap(const physics::WorldShape& shape, int layerMask, QueryTriggerInteraction triggers,
                std::vector<Collider*>& out);

    // --- character controllers and bodies ---
    // The nearest solid collider (not a trigger, not on `self`'s object or body, layer not ignored)
    // met by `shape` moving along the unit `direction`; shapes it starts inside are left to Depenetrate.
    bool SweepSolid(const physics::WorldShape& shape, Vector3 direction, float maxDistance, const Collider& self,
                    physics::SweepResult& result);
    // Pushes `shape` out of the solid colliders it overlaps; the total push and the push normals.
    Vector3 Depenetrate(physics::WorldShape& shape, const Collider& self, float skin, std::vector<Vector3>* normals);

    // --- used by the components ---
    void Add(Collider* collider);
    void Remove(Collider* collider);
    // Drops a collider that is going away without calls (its exits can no longer be told).
    void Forget(Collider* collider);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void ForgetBody(Rigidbody* body);

private:
    struct Proxy {
        physics::WorldShape Shape;
        Collider* Owner = nullptr;
        const GameObject* Object = nullptr;
        const void* Body = nullptr;
        std::uint32_t Id = 0;
        int Layer = 0;
        bool Trigger = false;
        bool IsBody = false;
    };
    // A body's entry in one grid cell of the step. `Kind` repeats the proxy's trigger and body bits
    // (`KIND_TRIGGER`, `KIND_BODY`) so that pairs that can never meet are passed over without reading
    // the proxies.
    struct CellEntry {
        std::uint64_t Key;
        std::uint32_t Index;
        std::uint32_t Kind;
    };
    static constexpr std::uint32_t KIND_TRIGGER = 1;
    static constexpr std::uint32_t KIND_BODY = 2;
    struct Contact {
        std::uint64_t Key;
        Collider* A;
        Collider* B;
        bool Removed;
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind Kind;
        std::uint64_t Key;
        Ref<Collider> A;
        Ref<Collider> B;
    };

    void Integrate(float dt);
    // The first solid collider on the body's own object: the body moves with it against solid
    // colliders (stops at them and slides along). A body with none passes through everything.
    const Collider* SolidColliderOf(const Rigidbody& body) const;
    // The move of `body` over `dt` against solid colliders; its velocity loses what went into them.
    Vector3 MoveBody(Rigidbody& body, const Collider& solid, float dt);
    bool Blocks(const Collider& c, const Collider& self, const GameObject* own, int layer) const;
    void BuildProxies();
    void FindPairs();
    void TestPair(std::uint32_t i, std::uint32_t j);
    void DiffContacts();
    void Dispatch();
    void Deliver(Collider& receiver, Collider& other, EventKind kind);
    void ResolveBody(Collider& collider);
    void ResolveBodiesUnder(GameObject* root);
    bool Hits(const Collider& c, int layerMask, QueryTriggerInteraction triggers) const;
    bool LayersSee(int a, int b) const;
    void Unlist(Collider* collider);
    static void SortBySlot(std::vector<RaycastHit>& hits);
    const Contact* FindContact(std::uint64_t key) const;

    Engine& engine_;
    DisposablePtr hook_;
    float cellSize_ = DEFAULT_CELL_SIZE;
    std::uint32_t ignore_[32] = {};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    ColliderGrid grid_{DEFAULT_CELL_SIZE, MAX_CELLS_PER_COLLIDER};

    // Step scratch, kept between steps so that a steady world allocates nothing.
    std::vector<Proxy> proxies_;
    std::vector<CellEntry> cells_;
    std::vector<CellEntry> sorted_;
    std::vector<std::uint32_t> buckets_;
    std::vector<std::uint32_t> oversize_;
    std::vector<std::uint32_t> others_;  // filed-size proxies without a body
    std::vector<std::uint32_t> finiteBodies_;
    std::vector<std::uint32_t> finiteTriggers_;
    std::vector<Contact> contacts_;
    std::vector<Contact> next_;
    std::vector<Event> events_;
    std::vector<Collider*> nearby_;
    bool integrating_ = false;  // bodies are being moved: sweeps use the grid as the step found it
    std::vector<Vector3> pushNormals_;
    bool dispatching_ = false;
};

}  // namespace quillon::platform
