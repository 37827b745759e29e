/*
 * Holds on to one tagged object and replaces it when it is gone or its time is up. GetTarget
 * checks the hold and calls Choose, which takes objects and positions from the shared TagLookup
 * and picks by distance. Update widens the radius independently, so a search that fails now can
 * succeed later.
 */
#include "combat/targeting/TagTargeterRandom.h"

#include <algorithm>
#include <limits>

#include "combat/targeting/TagLookup.h"
#include "platform/content/Reflection.h"
#include "platform/loop/Time.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"

namespace quillon {

using platform::Time;

// The current target, its position and counter are left at their defaults, so a copy makes its own
// choice.
TagTargeterRandom::TagTargeterRandom(const TagTargeterRandom& other)
    : Targeter(other),
      Tag(other.Tag),
      ChangeTartgetsAfter(other.ChangeTartgetsAfter),
      searchRadius(other.searchRadius),
      increaseSearchRaiudPerSecond(other.increaseSearchRaiudPerSecond),
      preferClosest(other.preferClosest) {}

// From -1 at 0.5 per second the radius passes 0 after 2 s and is 0.5 after 3 s.
void TagTargeterRandom::Update() { searchRadius += increaseSearchRaiudPerSecond * Time::DeltaTime(); }

platform::Transform* TagTargeterRandom::GetTarget() {
    const float now = Time::GetTime();
    // A target chosen at 10 s with a 5 s hold is kept until 15 s. A failed choice leaves
    // CurrentTarget empty, so the next call searches again at once.
    if (CurrentTarget && now - counter < ChangeTartgetsAfter) return CurrentTarget.Get();
    counter = now;
    CurrentTarget = Choose();
    return CurrentTarget.Get();
}

platform::Transform* TagTargeterRandom::Choose() {
    const TagLookup::Found found = TagLookup::Current().Find(Tag);
    const std::vector<platform::GameObject*>& found_ = found.Objects;
    if (found_.empty()) return nullptr;
    const platform::Vector3 self = GetTransform()->Position();
    // Distances are computed once, so the equality test below compares the very same values.
    sqrDistances_.resize(found_.size());
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < found_.size(); ++i) {
        const platform::Vector3 d = found.Positions[i] - self;
        sqrDistances_[i] = d.x * d.x + d.y * d.y + d.z * d.z;
        nearest = std::min(nearest, sqrDistances_[i]);
    }
    // On a tie the earliest in find order wins. The fallback 0 is reached only if no distance
    // equals nearest, as with NaN.
    auto firstNearest = [&]() -> std::size_t {
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (sqrDistances_[i] == nearest) return i;
        }
        return 0;
    };
    // A radius of zero or less means no limit on distance.
    if (searchRadius <= 0.0f) {
        if (!preferClosest) {
            const int pick = platform::Random::Range(0, static_cast<int>(found_.size()));
            return found_[static_cast<std::size_t>(pick)]->GetTransform();
        }
        return found_[firstNearest()]->GetTransform();
    }
    // Compares squares to spare the roots: radius 3 accepts squared distances up to 9.
    const float sqrRadius = searchRadius * searchRadius;
    if (preferClosest) {
        const std::size_t i = firstNearest();
        return sqrDistances_[i] <= sqrRadius ? found_[i]->GetTransform() : nullptr;
    }
    // No random draw here: the last object in find order that lies within the radius is taken.
    for (std::size_t i = found_.size(); i-- > 0;) {
        if (sqrDistances_[i] <= sqrRadius) return found_[i]->GetTransform();
    }
    return nullptr;
}

void TagTargeterRandom::Reflect(platform::Reflection<TagTargeterRandom>& r) {
    r.Base<Targeter>()
        .Field("Tag", &TagTargeterRandom::Tag)
        .Field("CurrentTarget", &TagTargeterRandom::CurrentTarget)
        .Field("CurrentTargetPosition", &TagTargeterRandom::CurrentTargetPosition)
        .Field("ChangeTartgetsAfter", &TagTargeterRandom::ChangeTartgetsAfter)
        .Field("searchRadius", &TagTargeterRandom::searchRadius)
        .Field("increaseSearchRaiudPerSecond", &TagTargeterRandom::increaseSearchRaiudPerSecond)
        .Field("preferClosest", &TagTargeterRandom::preferClosest)
        .Field("counter", &TagTargeterRandom::counter);
}

}  // namespace quillon
