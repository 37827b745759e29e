#pragma once

#include <vector>

#include "platform/ui/controls/Selectable.h"

namespace quillon::platform {

template <class T>
class Reflection;

class Toggle;

// Keeps at most one of its toggles on; without AllowSwitchOff one always is (once any is).
class ToggleGroup final : public Behaviour {
    QUILLON_COMPONENT(ToggleGroup)

public:
    static void Reflect(Reflection<ToggleGroup>& r);
    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& other) : Behaviour(other), AllowSwitchOff(other.AllowSwitchOff) {}

    bool AllowSwitchOff = false;

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns the group's other toggles off.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

// An on/off control; a click flips it. In a group, turning one on turns the others off.
class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    QUILLON_COMPONENT(Toggle)

public:
    static void Reflect(Reflection<Toggle>& r);
    Toggle() = default;
    Toggle(const Toggle& other);

    // The mark shown while on.
    Ref<Graphic> Checkmark;
    UiEvent<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* Group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowMark();
    void Flip();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

}  // namespace quillon::platform
