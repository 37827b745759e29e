#pragma once

#include "platform/object/Behaviour.h"
#include "platform/content/ContentFields.h"
#include "shared/Lock.h"

namespace quillon {

// Holds a pause for as long as it is enabled (dialogs and menus carry it).
class AutoPauseComponent final : public platform::Behaviour {
    QUILLON_COMPONENT(AutoPauseComponent)

public:
    AutoPauseComponent() = default;
    AutoPauseComponent(const AutoPauseComponent& other) : Behaviour(other), _pauseImmediate(other._pauseImmediate) {}

    void OnEnable() override;
    void OnDisable() override;

    bool PauseImmediately() const { return _pauseImmediate; }
    void SetPauseImmediately(bool immediate) { _pauseImmediate = immediate; }

private:
    bool _pauseImmediate = false;
    Lock pauseLock;

public:
    QUILLON_FIELDS(AutoPauseComponent, _pauseImmediate)
};

}  // namespace quillon
