/*
 * Places props on tagged sockets and counts how many appear as their children. The fixture points
 * the resource loader at a temporary content root holding a single template, and TearDown puts the
 * shipped root back. Tests create sockets, fill in the director's props and occupancy rows, then
 * call Place with an MMR.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/Resources.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "raids/props/PlacableSocket.h"
#include "raids/props/PlaceObjectDirector.h"
#include "support/EngineFixture.h"

namespace quillon::testing {
namespace {

using platform::GameObject;

class PlaceObjectDirectorTest : public EngineFixture {
protected:
    void SetUp() override {
        RegisterGameTypes();
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        root_ = std::filesystem::temp_directory_path() / ("quillon-props-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "assets" / "Props");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Load reads it.
        std::ofstream(root_ / "assets" / "Props" / "Rock.json")
            << R"({"type": "Template", "root": {"name": "Rock"}})";
        platform::Resources::SetContentRoot(root_);
        rock_ = platform::Resources::Load<platform::Template>("Props/Rock");
        ASSERT_NE(rock_, nullptr);
        director_ = GameObject::Create("Props")->AddComponent<PlaceObjectDirector>();
    }
    void TearDown() override {
        // Unloading comes before the root is switched back, so the temporary Rock does not stay
        // loaded for later tests.
        platform::Resources::UnloadAll();
        platform::Resources::SetContentRoot(QUILLON_CONTENT_DIR);
        std::filesystem::remove_all(root_);
    }

    void Sockets(int count, std::vector<int> groups) {
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Socket " + std::to_string(i));
            go->SetTag(PlacableSocket::TAG);
            go->AddComponent<PlacableSocket>()->AcceptedGroups = groups;
            sockets_.push_back(go);
        }
    }
    int Placed() const {
        int n = 0;
        for (GameObject* s : sockets_) n += s->GetTransform()->ChildCount();
        return n;
    }
    // Takes the group first because nearly every test varies it; the struct itself is filled in
    // the order template, lowest MMR, group, weight.
    PlaceableLogic Prop(int group, int fromMmr = 0, float weight = 1) const { return {rock_, fromMmr, group, weight}; }

    std::filesystem::path root_;
    platform::Template* rock_ = nullptr;
    PlaceObjectDirector* director_ = nullptr;
    std::vector<GameObject*> sockets_;
};

// A scan takes every other accepting socket (the one moving into a freed place is passed over),
// so 20 sockets put 10 into a group's pool.
TEST_F(PlaceObjectDirectorTest, TheShareIsTakenOfTheSocketsStillFree) {
    struct Case {
        float occupancy;
        int placed;
    };
    // The limit shrinks as the pool of 10 empties. At 0.5 the count placed is compared with 5,
    // 4.5, 4, 3.5 and then 3, so it stops at 4; at 1 it meets the 5 sockets still free after five
    // placements.
    for (const Case c : std::vector<Case>{{1, 5}, {0.5f, 4}, {0, 0}}) {
        // Destroyed at once rather than at the end of a frame, so sockets of the previous case
        // cannot take props in this one.
        for (GameObject* s : sockets_) platform::Object::DestroyImmediate(s);
        sockets_.clear();
        Sockets(20, {0});
        director_->Placeables = {Prop(0)};
        director_->OccupancyByMMR = {{0, 0, c.occupancy, c.occupancy}};
        director_->Place(0);
        EXPECT_EQ(Placed(), c.placed) << "occupancy " << c.occupancy;
    }
}

TEST_F(PlaceObjectDirectorTest, AGroupWithNothingAllowedLeavesItsSocketsToLaterGroups) {
    Sockets(20, {0, 1});
    director_->Placeables = {Prop(0, 500), Prop(1)};  // group 0's prop needs MMR 500
    director_->OccupancyByMMR = {{0, 0, 1, 1}, {0, 1, 1, 1}};
    director_->Place(100);
    // Five is what a pool of 10 gives, so group 1 saw all 20 sockets. Had group 0 used up its
    // half, the remaining 10 would yield 3.
    EXPECT_EQ(Placed(), 5);
}

TEST_F(PlaceObjectDirectorTest, TheNearestOccupancyRowAppliesAndTheFirstWinsATie) {
    struct Case {
        int mmr;
        int placed;
    };
    // MMR 190 is 90 from the full row at 100 and 110 from the empty row at 300; 210 is the
    // reverse, and 200 is equally far from both.
    for (const Case c : std::vector<Case>{{190, 5}, {210, 0}, {200, 5}}) {
        for (GameObject* s : sockets_) platform::Object::DestroyImmediate(s);
        sockets_.clear();
        Sockets(20, {0});
        director_->Placeables = {Prop(0)};
        director_->OccupancyByMMR = {{100, 0, 1, 1}, {300, 0, 0, 0}};
        director_->Place(c.mmr);
        EXPECT_EQ(Placed(), c.placed) << "MMR " << c.mmr;
    }
}

TEST_F(PlaceObjectDirectorTest, OneScanPassesOverTheSocketMovingIntoAFreedPlace) {
    Sockets(10, {0});
    director_->Placeables = {Prop(0)};
    director_->OccupancyByMMR = {{0, 0, 1, 1}};
    director_->Place(0);
    EXPECT_EQ(Placed(), 3);  // a pool of 5
}

TEST_F(PlaceObjectDirectorTest, WeightsOfZeroAndGroupsOutOfRangePlaceNothingAndSaySo) {
    Sockets(4, {0, 3});
    director_->Placeables = {Prop(0, 0, 0)};
    director_->OccupancyByMMR = {{0, 0, 1, 1}, {0, 3, 1, 1}};
    director_->Place(0);
    EXPECT_EQ(Placed(), 0);
    EXPECT_TRUE(Logs().Contains("occupancy group 3 is outside 0..1"));
}

}  // namespace
}  // namespace quillon::testing
