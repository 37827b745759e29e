#pragma once

#include <span>
#include <string>

#include "core/model/ResourceModel.h"
#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/TextLabel.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

class ArenaView;

// The card shown before a raid: the opponent's name and level, the current arena and the loot.
// Its appearance is the tween authored on it (a DOTweenAnimation in its tree); without one it
// counts as appeared at once.
class RaidStartUIView : public platform::Behaviour {
    QUILLON_COMPONENT(RaidStartUIView)

public:
    static void Reflect(platform::Reflection<RaidStartUIView>& r);

    void Awake() override;

    void Initialize(const std::string& botName, int botLevel, Difficulty diff, const std::string& sprite,
                    std::span<const ResourceAmountTuple> resources);
    // The appearance tween has reported its completion.
    bool AppearanceDone() const { return appeared_; }

    platform::Ref<platform::TextLabel> PlayerName;
    platform::Ref<platform::TextLabel> PlayerLevel;
    platform::Ref<platform::TextLabel> PlayerLevelLabel;
    platform::Ref<ArenaView> _arenaView;
    platform::Ref<platform::Image> PlayerIcon;
    // A ResourceBarView template.
    const platform::Template* ResourceBarPrefab = nullptr;
    platform::Ref<platform::Transform> ContentRef;

private:
    bool appeared_ = false;
};

}  // namespace quillon
