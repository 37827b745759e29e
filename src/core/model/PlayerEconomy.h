#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/model/ResourceModel.h"
#include "base/buildings/WorkStatus.h"
#include "platform/reactive/Event.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"

namespace quillon {

// The player's holdings: an amount per resource, in the order the resources were given.
//
// The set of resources is fixed by Initialize; amounts are floats, may be fractional and are
// never clamped (adding a negative amount without checking can leave them negative). Every
// change raises ResourcesChanged and then OnResourceChanged with the new total, inside the call.
// An operation on a resource the economy does not hold is an authoring mistake: it is logged and
// changes nothing.
class PlayerEconomy {
public:
    using Entry = std::pair<ResourceModel*, float>;

    static std::unique_ptr<PlayerEconomy> Create(std::span<const ResourceAmountTuple> resources);
    void Initialize(std::span<const ResourceAmountTuple> resources);

    const std::vector<Entry>& Resources() const { return resources_; }
    bool Contains(const ResourceModel* resource) const { return Find(resource) != nullptr; }
    // The amount held; 0 (logged) for a resource the economy does not hold.
    float Amount(const ResourceModel* resource) const;

    void AddResource(ResourceModel* resource, float income);
    bool CanPurchase(const ResourceModel* resource, float cost) const;
    bool CanPurchase(const ResourceAmountTuple& cost) const { return CanPurchase(cost.Resource, cost.Amount); }
    bool TryPurchase(ResourceModel* resource, float cost);
    bool TryPurchase(const ResourceAmountTuple& cost) { return TryPurchase(cost.Resource, cost.Amount); }
    void CollectResources(const WorkStatus& status) { AddResource(status.Resource, status.AmountToCollect()); }
    // A snapshot of every resource and amount, in order.
    std::vector<ResourceAmountTuple> ResourcesTuple() const;

    platform::Event<ResourceModel*, float> ResourcesChanged;
    platform::Observable<std::pair<ResourceModel*, float>> OnResourceChanged() const {
        return _onResourceChanged.AsObservable();
    }

private:
    float* Find(const ResourceModel* resource);
    const float* Find(const ResourceModel* resource) const;
    const float* Require(const ResourceModel* resource, const char* operation) const;

    std::vector<Entry> resources_;
    platform::Subject<std::pair<ResourceModel*, float>> _onResourceChanged;
};

}  // namespace quillon
