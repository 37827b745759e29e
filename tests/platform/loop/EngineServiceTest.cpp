/*
 * Checks that an engine builds a service on the first request, returns the same object afterwards
 * and destroys it when the engine goes away.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

struct CountingService {
    explicit CountingService(quillon::platform::Engine& engine) : Owner(&engine) { ++Alive; }
    ~CountingService() { --Alive; }
    quillon::platform::Engine* Owner;
    static inline int Alive = 0;
};

}  // namespace

TEST(EngineServiceTest, MadeOncePerEngineAndDestroyedWithIt) {
    {
        // The inner scope ends the world before the last check on the count.
        quillon::testing::EngineWorld world;
        // FindService only looks and does not create the service.
        EXPECT_EQ(world.Engine().FindService<CountingService>(), nullptr);
        auto& a = world.Engine().Service<CountingService>();
        auto& b = world.Engine().Service<CountingService>();
        EXPECT_EQ(&a, &b);
        EXPECT_EQ(a.Owner, &world.Engine());
        EXPECT_EQ(CountingService::Alive, 1);
    }
    EXPECT_EQ(CountingService::Alive, 0);
}
