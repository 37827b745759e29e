/*
 * Static entry points for ray, box and sphere casts, overlap tests and the settings that steer
 * them. The class holds constants and no changing state, and the defaults in the signatures decide
 * which layers and triggers a short call sees. The forms differ in what they give back: a bool for
 * the nearest hit, the same with a RaycastHit to fill, a vector of hits, or a caller's vector
 * together with a count. The pointers in overlap results are plain and carry no ownership.
 */
#pragma once

#include <limits>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace quillon::platform {

// A forward declaration is enough, because the class deals in Collider pointers alone and a caller
// that looks inside one includes its header.
class Collider;

// Matters for trigger colliders alone: in PhysicsWorld's filter a solid collider on a wanted layer
// passes whichever value is given.
enum class QueryTriggerInteraction {
    UseGlobal,  // as Physics::QueriesHitTriggers says (true by default)
    Ignore,
    Collide
};

// Queries and settings of the running engine's physics world.
// Layer masks: bit n stands for layer n. Casts that start inside a collider do not report it (the
// "All" variants do, at distance 0 with the cast's start as the point).
class Physics {
public:
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    // One shifted left by 2 is 4, and its complement has each bit set but bit 2, so layer 2 is
    // skipped while layers 0, 1 and 3 to 31 are seen.
    static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
    static constexpr int ALL_LAYERS = ~0;
    // Rays in PhysicsWorld take this limit as it is. Its shape casts cut it to a finite length
    // first, since infinity times a zero direction component would give NaN bounds.
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
    // Being inline lets this header define the object, with one instance shared by the whole
    // program.
    static inline const Quaternion IDENTITY{1, 0, 0, 0};

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Whether colliders of the two layers see each other (triggers and character controllers).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The direction need not have length 1: PhysicsWorld normalizes it, so maxDistance is counted
    // in world units and not in multiples of the direction. A direction of (0, 0, 5) with a
    // maxDistance of 10 reaches 10 units, not 50.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Passing a RaycastHit variable as the third argument picks this overload over the one above,
    // whose third parameter is the distance. Test the returned bool before using the hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                                              int layerMask = DEFAULT_RAYCAST_LAYERS,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // As RaycastAll into `results` (cleared first, its storage reused); the number of hits.
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results,
                               float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A box of `halfExtents` turned by `orientation`, moved from `center` along `direction`.
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                        const Quaternion& orientation = IDENTITY, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The fourth argument tells the two forms apart: a RaycastHit picks the one above, a
    // Quaternion or nothing picks this one. A distance can't be given without an orientation
    // before it.
    static bool BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction,
                        const Quaternion& orientation = IDENTITY, float maxDistance = INFINITE_DISTANCE,
                        int layerMask = DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                              const Quaternion& orientation = IDENTITY,
                                              float maxDistance = INFINITE_DISTANCE,
                                              int layerMask = DEFAULT_RAYCAST_LAYERS,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Here the radius stands before the direction, while the forms that take a Ray have it after
    // the ray.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = INFINITE_DISTANCE,
                           int layerMask = DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = INFINITE_DISTANCE,
                                                 int layerMask = DEFAULT_RAYCAST_LAYERS,
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Colliders touching or inside the shape.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = ALL_LAYERS,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Keep the same vector between calls to reuse its storage.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::vector<Collider*>& results,
                                     int layerMask = ALL_LAYERS,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Overlap queries default to ALL_LAYERS, unlike the casts, so they also see layer 2 unless a
    // mask is passed.
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             const Quaternion& orientation = IDENTITY, int layerMask = ALL_LAYERS,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The result vector comes before the orientation, because a parameter without a default can't
    // follow one that has a default.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                  const Quaternion& orientation = IDENTITY, int layerMask = ALL_LAYERS,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The default mask is that of the casts and not that of OverlapSphere: with defaults, a
    // collider on layer 2 is left out here although OverlapSphere lists it.
    static bool CheckSphere(Vector3 center, float radius, int layerMask = DEFAULT_RAYCAST_LAYERS,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace quillon::platform
