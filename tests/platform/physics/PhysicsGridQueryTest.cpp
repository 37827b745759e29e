/*
 * Checks physics queries that are answered through a grid of cells: they must see changes made
 * since the last step, long casts must return the nearest collider first, and results must equal
 * those of a plain loop over the colliders. Tests written with TEST make an EngineWorld for each
 * table row, so no row inherits objects from another. Random scenes come from a seed passed by
 * reference through NextRandom and Uniform, so adding or removing one draw changes what follows
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"

using namespace quillon::platform;
using quillon::testing::EngineFixture;

namespace {

using quillon::testing::EngineWorld;

// Gives a dash for a miss, so one comparison covers both whether and what a query hit. Callers run
// the query in the argument list; hit is a reference read after both arguments are evaluated, so
// their order does not matter.
std::string Hit(bool got, const RaycastHit& hit) { return got ? hit.GetGameObject()->Name() : std::string("-"); }

class PhysicsGridQueryTest : public EngineFixture {
protected:
    GameObject* Box(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->Size = size;
        return go;
    }
};

// Game code moves objects in Update and queries right away: the queries must see the new places
// (and new shape fields) although no physics step ran in between.
TEST(PhysicsGridQuery, QueriesSeeChangesMadeSinceTheLastStep) {
    // One row: a change to the scene and the names two rays must find after it. Apply is a plain
    // function pointer, so the lambdas cannot capture and get the wall and its holder as
    // arguments.
    struct Change {
        const char* Name;
        void (*Apply)(GameObject* wall, GameObject* holder);
        const char* Ahead;  // what a ray along +z from the origin hits afterwards
        const char* Side;   // what a ray along +z from x = 30 hits afterwards
    };
    // The wall starts at (0, 0, 8) and is 2 wide, so the ray from x = 30 misses it at first. The
    // rows either bring it to x = 30 or make it wide enough for both rays: 2 x 70 = 140 reaches 70
    // to each side, and 2 x 40 = 80 reaches 40.
    const Change changes[] = {
        {"nothing", [](GameObject*, GameObject*) {}, "Wall", "-"},
        {"moved across many cells", [](GameObject* w, GameObject*) { w->GetTransform()->SetPosition({30, 0, 8}); },
         "-", "Wall"},
        {"parent moved", [](GameObject*, GameObject* h) { h->GetTransform()->SetPosition({30, 0, 0}); }, "-",
         "Wall"},
        {"turned and grown", [](GameObject* w, GameObject*) {
             // A quarter turn about y lays the box's local z along world x, so the side of 70
             // spans x = -35 to 35 and both rays meet it.
             w->GetTransform()->SetEulerAngles({0, 90, 0});
             w->GetComponent<BoxCollider>()->Size = {1, 2, 70};
         },
         "Wall", "Wall"},
        {"centre moved", [](GameObject* w, GameObject*) { w->GetComponent<BoxCollider>()->Center = {30, 0, 0}; },
         "-", "Wall"},
        {"scaled up", [](GameObject* w, GameObject*) { w->GetTransform()->SetLocalScale({70, 1, 1}); }, "Wall",
         "Wall"},
        {"widened in place", [](GameObject* w, GameObject*) { w->GetComponent<BoxCollider>()->Size *= Vector3(40, 1, 1); },
         "Wall", "Wall"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.Name);
        EngineWorld world;
        GameObject* holder = GameObject::Create("Holder");
        GameObject* wall = GameObject::Create("Wall");
        wall->GetTransform()->SetParent(holder->GetTransform());
        wall->GetTransform()->SetPosition({0, 0, 8});
        wall->AddComponent<BoxCollider>()->Size = {2, 2, 1};
        // The steps and the query below let the physics take in the old place first; without them
        // a stale entry could not show up after the change.
        world.StepFrames(2);
        RaycastHit hit;
        ASSERT_EQ(Hit(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100), hit), "Wall") << "before";
        c.Apply(wall, holder);
        EXPECT_EQ(Hit(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100), hit), c.Ahead) << "ray ahead";
        EXPECT_EQ(Hit(Physics::Raycast({30, 0, 0}, {0, 0, 1}, hit, 100), hit), c.Side) << "ray at the side";
        EXPECT_EQ(Hit(Physics::SphereCast({30, 0, 0}, 0.25f, {0, 0, 1}, hit, 100), hit), c.Side) << "sphere cast";
        EXPECT_EQ(Physics::OverlapSphere({30, 0, 8}, 1.0f).size(), std::string(c.Side) == "Wall" ? 1u : 0u);
    }
}

TEST_F(PhysicsGridQueryTest, NewAndRemovedCollidersAreSeenAtOnce) {
    GameObject* wall = Box("Wall", {0, 0, 8}, {2, 2, 1});
    StepFrames(1);
    RaycastHit hit;
    // No step runs from here on, so adding, disabling and deactivating must each reach the next
    // query by themselves. The nearer box has its front at z = 3.5, before the wall's 7.5.
    GameObject* nearer = Box("Nearer", {0, 0, 4}, {2, 2, 1});
    EXPECT_EQ(Hit(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100), hit), "Nearer");
    nearer->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Hit(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100), hit), "Wall");
    wall->SetActive(false);
    EXPECT_EQ(Hit(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100), hit), "-");
}

// An unlimited ray that passes round shapes by must not report them as hit far away.
TEST_F(PhysicsGridQueryTest, UnlimitedRayMissingRoundShapesHitsNothing) {
    GameObject::Create("Ball")->AddComponent<SphereCollider>();
    GameObject* post = GameObject::Create("Post");
    post->GetTransform()->SetPosition({3, 0, 0});
    post->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 5, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_TRUE(Physics::RaycastAll(Ray({0, 5, 0}, {0, 0, 1})).empty());
    // A control: the same post is hit from above, so the misses before it are not due to a
    // collider the queries do not know.
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetGameObject(), post);
}

// A row of posts along a line crossing many cells, cast along in both senses and on both axes: the
// nearest one must come first however far the ray started and whichever way the cells are walked.
TEST(PhysicsGridQuery, LongCastsAcrossManyCellsFindTheNearestFirst) {
    struct Line {
        const char* Name;
        Vector3 Step;  // between posts
    };
    // Steps along both axes, both ways and slanted. Posts stand about 2.7 to 3 units apart with
    // radius 0.5, so neighbours do not overlap and their order along the line is clear.
    const Line lines[] = {
        {"+z", {0, 0, 3}}, {"-z", {0, 0, -3}}, {"+x", {3, 0, 0}}, {"-x", {-3, 0, 0}},
        {"diagonal", {2.1f, 0, 1.7f}}, {"steep diagonal", {-0.4f, 0, -2.9f}},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.Name);
        EngineWorld world;
        std::vector<GameObject*> posts;
        for (int i = 0; i < 40; ++i) {
            GameObject* go = GameObject::Create("Post" + std::to_string(i));
            go->GetTransform()->SetPosition(line.Step * static_cast<float>(i + 10));
            go->AddComponent<SphereCollider>()->Radius = 0.5f;
            posts.push_back(go);
        }
        const Vector3 dir = glm::normalize(line.Step);
        // The second origin lies 500 units behind the first, so the cast crosses a long empty
        // stretch before the first post. For +z that post is at z = 30, and the expected ray
        // distances are 30 - 0.5 = 29.5 and 530 - 0.5 = 529.5.
        const Vector3 origins[] = {Vector3(0.0f), -dir * 500.0f};
        for (Vector3 origin : origins) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast(origin, dir, hit));
            EXPECT_EQ(hit.GetGameObject(), posts.front());
            EXPECT_NEAR(hit.Distance, glm::length(line.Step * 10.0f - origin) - 0.5f, 0.1f);
            ASSERT_TRUE(Physics::SphereCast(origin, 0.2f, dir, hit));
            EXPECT_EQ(hit.GetGameObject(), posts.front());
            ASSERT_TRUE(Physics::BoxCast(origin, {0.3f, 0.3f, 0.3f}, dir, hit));
            EXPECT_EQ(hit.GetGameObject(), posts.front());
            auto all = Physics::RaycastAll(Ray(origin, dir));
            ASSERT_EQ(all.size(), posts.size());
            // Posts were stored in order of distance, so comparing index by index also checks that
            // the hits come back sorted.
            for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].GetGameObject(), posts[i]) << i;
        }
        // From the far end backwards the last post is the nearest.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(line.Step * 60.0f, -dir, hit));
        EXPECT_EQ(hit.GetGameObject(), posts.back());
    }
}

struct Scene {
    unsigned Seed;
    int Colliders;
    float Half;      // scene half size
    float CellSize;  // query grid cell size
};

unsigned NextRandom(unsigned& seed) {
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low 8 bits are
    // dropped because they repeat with short periods in such a generator, leaving 0 to 2^24 - 1.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}
float Uniform(unsigned& seed, float lo, float hi) {
    // 24 bits fit a float exactly, so the fraction runs from 0 up to but not including 1. With lo
    // = -2 and hi = 2 a draw of 2^23 gives 0.
    return lo + (hi - lo) * static_cast<float>(NextRandom(seed)) / static_cast<float>(1u << 24);
}

// Every "All" query and overlap against a plain loop over all colliders, on random scenes of boxes,
// spheres and capsules of mixed sizes (some much larger than a cell), some turned, some nested, a few
// moved after the last step.
TEST(PhysicsGridQuery, AllQueriesMatchATestOfEveryCollider) {
    // The rows play crowding against cell size: {4, 200, 15, 16} puts 200 colliders in an area 30
    // wide with cells of 16, {5, 400, 200, 2} spreads 400 over 400 units with cells of 2.
    const Scene scenes[] = {
        {1, 60, 20, 4}, {2, 300, 60, 4}, {3, 300, 60, 1}, {4, 200, 15, 16}, {5, 400, 200, 2}, {6, 80, 5, 4},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE("seed " + std::to_string(scene.Seed));
        EngineWorld world;
        PhysicsWorld& physics = world.Engine().Service<PhysicsWorld>();
        physics.SetCellSize(scene.CellSize);
        unsigned seed = scene.Seed;
        std::vector<Collider*> colliders;
        GameObject* parent = nullptr;
        for (int i = 0; i < scene.Colliders; ++i) {
            GameObject* go = GameObject::Create("C" + std::to_string(i));
            // About one in twenty is stretched 30 times, so a box can be up to 90 long and a
            // sphere up to 60 in radius, covering many cells.
            float big = NextRandom(seed) % 20 == 0 ? 30.0f : 1.0f;
            // While there is no parent the test stops before drawing a number; from C5 on about
            // one object in five becomes a child.
            if (parent && NextRandom(seed) % 5 == 0) go->GetTransform()->SetParent(parent->GetTransform());
            go->GetTransform()->SetPosition(
                {Uniform(seed, -scene.Half, scene.Half), Uniform(seed, -2, 2), Uniform(seed, -scene.Half, scene.Half)});
            go->GetTransform()->SetEulerAngles({0, Uniform(seed, 0, 360), NextRandom(seed) % 4 == 0 ? 30.0f : 0.0f});
            switch (NextRandom(seed) % 3) {
                case 0:
                    go->AddComponent<BoxCollider>()->Size = {Uniform(seed, 0.2f, 3) * big, Uniform(seed, 0.2f, 3),
                                                             Uniform(seed, 0.2f, 3)};
                    break;
                case 1:
                    go->AddComponent<SphereCollider>()->Radius = Uniform(seed, 0.1f, 2) * big;
                    break;
                default: {
                    auto* c = go->AddComponent<CapsuleCollider>();
                    c->Radius = Uniform(seed, 0.1f, 1);
                    c->Height = Uniform(seed, 0.5f, 4) * big;
                    c->Direction = static_cast<int>(NextRandom(seed) % 3);
                }
            }
            if (NextRandom(seed) % 7 == 0) go->GetComponent<Collider>()->IsTrigger = true;
            colliders.push_back(go->GetComponent<Collider>());
            // C4 becomes the parent for later objects. The scenes have at least 60 colliders, so
            // the pointer is set when it is used after the loop.
            if (!parent && i > 3) parent = go;
        }
        world.StepFrames(1);
        // Moves after the step, the parent included (its children follow).
        for (int i = 0; i < scene.Colliders / 10; ++i) {
            // The pick is random, so the same collider can be moved twice. No step follows, so the
            // queries below must work out the new places themselves.
            Transform* t = colliders[NextRandom(seed) % colliders.size()]->GetTransform();
            t->SetPosition(t->Position() + Vector3(Uniform(seed, -10, 10), 0, Uniform(seed, -10, 10)));
        }
        parent->GetTransform()->SetPosition(parent->GetTransform()->Position() + Vector3(7, 0, -3));

        auto names = [](const std::vector<RaycastHit>& hits) {
            std::vector<std::string> out;
            for (const RaycastHit& h : hits) out.push_back(h.GetGameObject()->Name());
            std::sort(out.begin(), out.end());
            return out;
        };
        for (int q = 0; q < 40; ++q) {
            SCOPED_TRACE("query " + std::to_string(q));
            Vector3 origin(Uniform(seed, -scene.Half * 1.5f, scene.Half * 1.5f), Uniform(seed, -1, 1),
                           Uniform(seed, -scene.Half * 1.5f, scene.Half * 1.5f));
            Vector3 dir = glm::normalize(Vector3(Uniform(seed, -1, 1), Uniform(seed, -0.2f, 0.2f), Uniform(seed, -1, 1)));
            float length = q % 4 == 0 ? Physics::INFINITE_DISTANCE : Uniform(seed, 1, scene.Half * 2);
            float radius = Uniform(seed, 0.1f, 3);

            std::vector<RaycastHit> expectRays, expectSpheres;
            std::vector<std::string> expectOverlap;
            physics::WorldShape ball = physics::WorldShape::MakeSphere(origin, radius);
            for (Collider* c : colliders) {
                // The expected answer comes from the shape as it is now, without going through the
                // query functions. It takes triggers and layers as they come, hence ALL_LAYERS in
                // the casts below.
                physics::WorldShape s = c->ComputeWorldShape();
                float d;
                Vector3 n;
                if (physics::RayCast(s, origin, dir, length, d, n)) {
                    RaycastHit h;
                    h.HitCollider = c;
                    h.Distance = d;
                    expectRays.push_back(h);
                }
                // Keeps the sweep finite when the query is unlimited; 1e6 is far beyond scenes
                // whose half size is at most 200.
                float reach = std::min(length, 1.0e6f);
                physics::SweepResult r = physics::Sweep(ball, dir, reach, s);
                if (r.Hit) {
                    RaycastHit h;
                    h.HitCollider = c;
                    expectSpheres.push_back(h);
                }
                if (physics::Overlaps(ball, s)) expectOverlap.push_back(c->GetGameObject()->Name());
            }
            auto rays = Physics::RaycastAll(Ray(origin, dir), length, Physics::ALL_LAYERS);
            EXPECT_EQ(names(rays), names(expectRays)) << "ray";
            EXPECT_TRUE(std::is_sorted(rays.begin(), rays.end(),
                                       [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; }));
            RaycastHit nearest;
            bool got = Physics::Raycast(origin, dir, nearest, length, Physics::ALL_LAYERS);
            ASSERT_EQ(got, !expectRays.empty());
            if (got) {
                // Distances are compared, not colliders, since two colliders at nearly the same
                // distance may be picked in either order.
                float best = std::min_element(expectRays.begin(), expectRays.end(), [](auto& a, auto& b) {
                                 return a.Distance < b.Distance;
                             })->Distance;
                // (The Ray-taking queries normalise the direction once more, so the last digits may differ.)
                EXPECT_NEAR(nearest.Distance, best, 1e-3f);
                EXPECT_NEAR(nearest.Distance, rays.front().Distance, 1e-3f);
            }
            EXPECT_EQ(names(Physics::SphereCastAll(Ray(origin, dir), radius, length, Physics::ALL_LAYERS)),
                      names(expectSpheres))
                << "sphere";
            std::vector<std::string> overlap;
            for (Collider* c : Physics::OverlapSphere(origin, radius)) overlap.push_back(c->GetGameObject()->Name());
            std::sort(overlap.begin(), overlap.end());
            std::sort(expectOverlap.begin(), expectOverlap.end());
            EXPECT_EQ(overlap, expectOverlap) << "overlap";
        }
    }
}

}  // namespace
