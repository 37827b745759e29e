/*
 * Keeps the amounts in an ordered vector and finds a resource by a linear search. Once Initialize
 * has filled it, AddResource is where amounts change and listeners are told; TryPurchase checks
 * with CanPurchase and then adds the negated cost. Require wraps the search for callers that
 * expect a hit and logs a miss under the operation's name.
 */
#include "core/model/PlayerEconomy.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace quillon {

using platform::Log;

namespace {
std::string Describe(const ResourceModel* resource) { return resource ? resource->ToString() : std::string("none"); }
}  // namespace

std::unique_ptr<PlayerEconomy> PlayerEconomy::Create(std::span<const ResourceAmountTuple> resources) {
    auto economy = std::make_unique<PlayerEconomy>();
    economy->Initialize(resources);
    return economy;
}

void PlayerEconomy::Initialize(std::span<const ResourceAmountTuple> resources) {
    // Refilling drops the earlier holdings and raises neither change notification.
    resources_.clear();
    resources_.reserve(resources.size());
    for (const ResourceAmountTuple& tuple : resources) {
        if (!tuple.Resource) {
            Log::Error("A starting resource has no resource; it is left out of the economy. Name a resource asset in each "
                       "entry of GameSettings.StartingResources.");
            continue;
        }
        // Resources are compared by asset pointer, so two different assets with the same Name are
        // both kept.
        if (Find(tuple.Resource)) {
            Log::Error(fmt::format("The resource {} is listed twice in the starting resources; the first amount is kept. "
                                   "List each resource once in GameSettings.StartingResources.",
                                   Describe(tuple.Resource)));
            continue;
        }
        resources_.emplace_back(tuple.Resource, tuple.Amount);
    }
}

// The pointer leads into resources_ and is invalid once Initialize refills the vector.
float* PlayerEconomy::Find(const ResourceModel* resource) {
    for (auto& [key, amount] : resources_) {
        if (key == resource) return &amount;
    }
    return nullptr;
}

const float* PlayerEconomy::Find(const ResourceModel* resource) const {
    // Casting const away is sound here because the other overload only reads, and the result is
    // const again on return.
    return const_cast<PlayerEconomy*>(this)->Find(resource);
}

const float* PlayerEconomy::Require(const ResourceModel* resource, const char* operation) const {
    const float* amount = Find(resource);
    if (!amount) {
        Log::Error(fmt::format("{}: the economy holds no resource {}; every resource the game uses must be among the "
                               "starting resources.",
                               operation, Describe(resource)));
    }
    return amount;
}

float PlayerEconomy::Amount(const ResourceModel* resource) const {
    const float* amount = Require(resource, "Amount");
    return amount ? *amount : 0.0f;
}

void PlayerEconomy::AddResource(ResourceModel* resource, float income) {
    float* amount = Find(resource);
    if (!amount) {
        // Called only for its log line, since the search above has already missed.
        Require(resource, "AddResource");
        return;
    }
    *amount += income;
    // Copied so that both notifications carry the same total, even if a listener changes the
    // amount in between. With 10 held and an income of 5, both report 15.
    const float total = *amount;
    if (ResourcesChanged.HasListeners()) ResourcesChanged.Invoke(resource, total);
    _onResourceChanged.OnNext({resource, total});
}

bool PlayerEconomy::CanPurchase(const ResourceModel* resource, float cost) const {
    const float* amount = Require(resource, "CanPurchase");
    // A cost equal to the amount held is affordable: paying 10 out of 10 leaves 0.
    return amount && cost <= *amount;
}

bool PlayerEconomy::TryPurchase(ResourceModel* resource, float cost) {
    // A refusal changes no amount and tells no listener; CanPurchase has already logged an unknown
    // resource.
    if (!CanPurchase(resource, cost)) return false;
    AddResource(resource, -cost);
    return true;
}

std::vector<ResourceAmountTuple> PlayerEconomy::ResourcesTuple() const {
    std::vector<ResourceAmountTuple> out;
    out.reserve(resources_.size());
    for (const auto& [resource, amount] : resources_) out.push_back({resource, amount});
    return out;
}

}  // namespace quillon
