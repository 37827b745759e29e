#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/actions/PlayerActionMB.h"
#include "core/upgrades/IUpgrade.h"
#include "platform/content/ReflectionFwd.h"
#include "platform/object/Behaviour.h"
#include "platform/object/Ref.h"
#include "platform/ui/graphics/Image.h"

namespace quillon {

// The avatar's skills: polls each element's input every frame and casts through its gate, then
// runs the auto-casts. Freeze stops both.
class PlayerActions : public platform::Behaviour, public IUpgradable_Old {
    QUILLON_COMPONENT(PlayerActions)

public:
    static void Reflect(platform::Reflection<PlayerActions>& r);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    bool ForceTryStart(int index);
    // The first element holding `asset`; null (logged) when none does.
    PlayerActionMB* GetAction(const PlayerAction* asset);
    std::vector<PlayerActionMB>& Elements() { return _actions; }

    void Upgrade(const std::string& upgrade, float value) override;
    const std::map<std::string, float>& OriginalValues() const override { return originalValues_; }
    void Reset() override;

    platform::Ref<quillon::Mana> Mana;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::AudioSource> _as;
    platform::Ref<IsometricCharacterController> _cct;
    std::vector<PlayerActionMB> _actions;
    std::vector<platform::Ref<platform::Image>> GroundBreakUIs;
    bool Freeze = false;

private:
    static bool InputFires(const PlayerAction& action);
    std::map<std::string, float> originalValues_;
};

}  // namespace quillon
