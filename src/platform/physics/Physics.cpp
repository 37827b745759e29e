/*
 * Offers physics settings and queries as plain calls that need no world object in hand. A call
 * looks up the current PhysicsWorld, builds a world shape where the query has volume, and forwards
 * to the world, which does the actual search. Without a running engine an error is logged and the
 * caller gets a fallback value, such as false, 0 or an empty list. The overloads that take a Ray
 * or return a vector are thin layers over the others, so filtering by layer and trigger is handled
 * in one place.
 */
#include "platform/physics/Physics.h"

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace quillon::platform {

namespace {

// Looks the world up anew on each call instead of keeping a pointer, so nothing here outlives an
// engine. The result can be null after the error is logged, and callers have to test it.
PhysicsWorld* World() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) Log::Error("Physics: no running engine");
    return world;
}

// The extents are already halves, unlike BoxCollider's Size: a box of 2 by 4 by 6 is passed as (1,
// 2, 3). Normalizing keeps a quaternion that has drifted from unit length from distorting the box
// axes.
physics::WorldShape BoxShape(Vector3 center, Vector3 halfExtents, const Quaternion& orientation) {
    return physics::WorldShape::MakeBox(center, glm::normalize(orientation), halfExtents);
}

}  // namespace

Vector3 Physics::Gravity() {
    PhysicsWorld* w = World();
    // The fallback lets code that integrates gravity go on with a plausible value when no engine
    // runs.
    return w ? w->Gravity : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(Vector3 gravity) {
    // Without a world the value is dropped, not remembered for an engine started later.
    if (PhysicsWorld* w = World()) w->Gravity = gravity;
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = World();
    return w ? w->QueriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = World()) w->QueriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* w = World();
    // Without a world no pair counts as ignored.
    return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // The null hit pointer asks for a yes or no answer only; the overload below passes the
    // caller's struct instead.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // With no world the call stops before the search, so hit keeps whatever it held; read it only
    // when the result is true.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // Picks the overload without a hit struct, since the third argument is a distance.
    return Raycast(ray.Origin(), ray.Direction(), maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.Origin(), ray.Direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    // The returned count is dropped because it can be read from the vector's size.
    RaycastNonAlloc(ray, out, maxDistance, layerMask, triggers);
    return out;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a call that fails cannot leave hits from an
    // earlier query behind. Clearing keeps the vector's capacity, which is what lets a caller
    // reuse one buffer without allocating each time.
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(ray.Origin(), ray.Direction(), maxDistance, layerMask, triggers, results) : 0;
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // The box keeps its orientation while it is swept; direction sets only the travel.
    return w && w->ShapeCast(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers,
                             &hit);
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, const Quaternion& orientation,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->ShapeCast(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers,
                             nullptr);
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* w = World()) {
        // The list starts empty and stays so when there is no world, so callers can loop over it
        // without a check.
        w->ShapeCastAll(BoxShape(center, halfExtents, orientation), direction, maxDistance, layerMask, triggers, out);
    }
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // A sphere needs no orientation, so unlike the box casts its shape is made directly from the
    // origin and radius.
    return w && w->ShapeCast(physics::WorldShape::MakeSphere(origin, radius), direction, maxDistance, layerMask,
                             triggers, &hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    // The radius sits between origin and direction in the overload called here, whereas this one
    // takes it after the ray.
    return SphereCast(ray.Origin(), radius, ray.Direction(), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance, int layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (PhysicsWorld* w = World()) {
        w->ShapeCastAll(physics::WorldShape::MakeSphere(ray.Origin(), radius), ray.Direction(), maxDistance,
                        layerMask, triggers, out);
    }
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Passing a fresh local vector makes this the allocating form; frequent callers can hold their
    // own buffer and use the NonAlloc form.
    OverlapSphereNonAlloc(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // Same rule as for rays: old colliders are dropped even when no world answers, and the count
    // is then 0.
    results.clear();
    PhysicsWorld* w = World();
    return w ? w->Overlap(physics::WorldShape::MakeSphere(center, radius), layerMask, triggers, results) : 0;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // The output list comes before the orientation here, while OverlapBox itself has no such
    // parameter.
    OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, triggers);
    return out;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    PhysicsWorld* w = World();
    // The pointers placed in results are plain ones, so they do not keep a collider alive after it
    // is destroyed.
    return w ? w->Overlap(BoxShape(center, halfExtents, orientation), layerMask, triggers, results) : 0;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> hits;
    // Gathers the full list of overlaps and then looks only at the count, so it costs as much as
    // the overlap query. Without a world the count is 0 and the answer is false.
    return OverlapSphereNonAlloc(center, radius, hits, layerMask, triggers) > 0;
}

}  // namespace quillon::platform
