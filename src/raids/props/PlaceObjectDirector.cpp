/*
 * Stands weighted random props on the tagged sockets of a raided block. Place first settles one
 * occupancy row per group, then shuffles the sockets once and serves the groups in ascending order
 * from that one list. A group takes out the sockets it accepts, uses some and returns the rest, so
 * a used socket is gone for later groups.
 */
#include "raids/props/PlaceObjectDirector.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/text/TextFormat.h"
#include "raids/props/PlacableSocket.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

using platform::GameObject;
using platform::Transform;

void PlaceObjectDirector::Reflect(platform::Reflection<PlaceObjectDirector>& r) {
    r.Field("Placeables", &PlaceObjectDirector::Placeables).Field("OccupancyByMMR", &PlaceObjectDirector::OccupancyByMMR);
}

void PlaceObjectDirector::Place(int mmr) {
    // 1. Per group, the occupancy row nearest to the MMR (the first on ties).
    std::set<int> groups;
    for (const auto& row : OccupancyByMMR) groups.insert(row.Group);
    // Sized by the number of distinct groups and indexed by group number, so numbering must be
    // gapless: groups 0 and 2 give size 2, group 2 is rejected and entry 1 stays empty.
    std::vector<std::optional<quillon::OccupancyByMMR>> rows(groups.size());
    for (int group : groups) {
        if (group < 0 || static_cast<std::size_t>(group) >= rows.size()) {
            platform::Log::Error(platform::Format(
                "PlaceObjectDirector on '{0}': occupancy group {1} is outside 0..{2}; its sockets stay empty. "
                "Number the prop groups of OccupancyByMMR from 0 without gaps.",
                GetGameObject()->Name(), group, static_cast<int>(rows.size()) - 1));
            continue;
        }
        std::vector<quillon::OccupancyByMMR> ofGroup;
        for (const auto& row : OccupancyByMMR) {
            if (row.Group == group) ofGroup.push_back(row);
        }
        rows[static_cast<std::size_t>(group)] =
            ExtensionMethods::GetClosest(ofGroup, [mmr](const quillon::OccupancyByMMR& row) { return std::abs(row.MMR - mmr); });
    }

    // 3. Every socket, shuffled.
    std::vector<GameObject*> sockets = ExtensionMethods::Shuffle(GameObject::FindGameObjectsWithTag(PlacableSocket::TAG));

    for (std::size_t g = 0; g < rows.size(); ++g) {
        if (!rows[g]) continue;
        const int group = static_cast<int>(g);
        // 2. The props of this group allowed at the MMR.
        std::vector<const PlaceableLogic*> allowed;
        std::vector<float> weights;
        for (const auto& prop : Placeables) {
            if (prop.Group == group && prop.FromMMR <= mmr) {
                allowed.push_back(&prop);
                // Kept parallel to allowed, so a picked index fits both vectors.
                weights.push_back(prop.Weight);
            }
        }
        std::vector<Transform*> pool;  // a stack: the last pushed is popped first
        const float occ = platform::Random::Range(rows[g]->MinOccupancy, rows[g]->MaxOccupancy);
        // The socket moving into a freed place is not looked at in this scan.
        for (std::size_t i = 0; i < sockets.size(); ++i) {
            auto* socket = sockets[i]->GetComponent<PlacableSocket>();
            if (socket && socket->Accepts(group)) {
                pool.push_back(sockets[i]->GetTransform());
                sockets.erase(sockets.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // The loop body runs before its condition is tested, so without this check an occupancy of
        // 0 would still place a prop.
        if (occ * static_cast<float>(pool.size()) > 0) {
            int rounds = 0;
            do {
                if (!allowed.empty()) {
                    const int pick = ExtensionMethods::GetRandomIndexByWeight(weights);
                    // No pick (every weight 0) skips the round.
                    if (pick >= 0 && allowed[static_cast<std::size_t>(pick)]->PlaceablePrefab && !pool.empty()) {
                        Transform* at = pool.back();
                        pool.pop_back();
                        platform::Instantiate(*allowed[static_cast<std::size_t>(pick)]->PlaceablePrefab, at);
                    }
                }
                // Counts rounds that place nothing as well, which ends the loop when no prop is
                // allowed. The pool shrinks with each placement, so the bound falls: occupancy 0.5
                // over 8 sockets compares 3.5 > 1, 3 > 2, then 2.5 > 3, and stops after 3 props.
                ++rounds;
            } while (occ * static_cast<float>(pool.size()) > static_cast<float>(rounds));
        }
        // 5. What is left goes back for later groups, in pop order.
        while (!pool.empty()) {
            sockets.push_back(pool.back()->GetGameObject());
            pool.pop_back();
        }
    }
}

}  // namespace quillon
