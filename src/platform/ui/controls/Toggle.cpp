/*
 * Switches toggles on and off and keeps the rules of the group they share. Clicks, submits and
 * SetIsOn calls all end in Toggle::Set, which stores the new state, lets an active group settle
 * its other members, updates the mark and raises the event last. The group calls back into Set on
 * those members, so the two classes recurse into each other, and this ends because Set returns at
 * once when the state is unchanged. A toggle joins its group's list in OnEnable, or in SetGroup
 * while active, and leaves it in OnDisable.
 */
#include "platform/ui/controls/Toggle.h"

#include <algorithm>

#include "platform/ui/graphics/Graphic.h"
#include "platform/content/Reflection.h"

namespace quillon::platform {

// --- group ---

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // SetGroup and OnEnable can both register the same toggle, so a second call adds nothing.
    for (auto& t : toggles_) {
        if (t.Get() == toggle) return;
    }
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t.IsAlive() || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Works on a copy, since a callback may enable, disable or regroup toggles and so change
    // toggles_ during the loop.
    auto toggles = toggles_;
    for (auto& ref : toggles) {
        Toggle* t = ref.Get();
        if (!t || t == toggle) continue;
        if (sendCallback) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_) {
        if (t && t->IsOn()) out.push_back(t.Get());
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles_) {
        if (t && t->IsOn()) return t.Get();
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = AllowSwitchOff;
    // Lifted for the loop, otherwise the last toggle to go off would be switched back on by
    // Toggle::Set.
    AllowSwitchOff = true;
    auto toggles = toggles_;
    for (auto& ref : toggles) {
        if (Toggle* t = ref.Get()) {
            if (sendCallback) {
                t->SetIsOn(false);
            } else {
                t->SetIsOnWithoutNotify(false);
            }
        }
    }
    AllowSwitchOff = old;
}

void ToggleGroup::Start() {
    // More than one on: the first stays on. None on and none allowed: the first goes on.
    Toggle* first = GetFirstActiveToggle();
    if (first) {
        NotifyToggleOn(first, false);
    } else if (!AllowSwitchOff) {
        for (auto& t : toggles_) {
            if (t && t->IsActiveAndEnabled()) {
                t->SetIsOnWithoutNotify(true);
                break;
            }
        }
    }
}

// --- toggle ---

Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      IPointerClickHandler(other),
      ISubmitHandler(other),
      Checkmark(other.Checkmark),
      OnValueChanged(other.OnValueChanged),
      isOn_(other.isOn_),
      group_(other.group_) {}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    Checkmark = map.Remap(Checkmark.Get());
    // Set directly and not through SetGroup, so cloning registers nothing; OnEnable adds the clone
    // to the group.
    group_ = map.Remap(group_.Get());
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle only remembers the group and registers when it is enabled.
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    const bool old = isOn_;
    // Stored before the group is asked, because AnyTogglesOn reads it. With A on, turning B on
    // makes A's Set(false) find B on, so A stays off, and A's event comes before B's.
    isOn_ = on;
    ToggleGroup* group = group_.Get();
    if (group && group->IsActiveAndEnabled() && IsActiveAndEnabled()) {
        if (isOn_ || (!group->AnyTogglesOn() && !group->AllowSwitchOff)) {
            isOn_ = true;
            group->NotifyToggleOn(this, notify);
        }
    }
    ShowMark();
    // Turning off the last toggle of a group that must keep one on changes nothing: no event.
    if (notify && isOn_ != old) OnValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
    if (Graphic* mark = Checkmark.Get()) mark->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::Flip() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.Button != PointerEventData::InputButton::Left) return;
    Flip();
}

void Toggle::OnSubmit(BaseEventData& eventData) {
    (void)eventData;
    Flip();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.Get()) {
        group->RegisterToggle(this);
        // The toggle enabled last wins: the others go off without events.
        if (isOn_ && group->IsActiveAndEnabled()) group->NotifyToggleOn(this, false);
    }
    ShowMark();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* group = group_.Get()) group->UnregisterToggle(this);
}

void ToggleGroup::Reflect(Reflection<ToggleGroup>& r) {
    r.Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
}

void Toggle::Reflect(Reflection<Toggle>& r) {
    r.Base<Selectable>()
        .Field("Checkmark", &Toggle::Checkmark)
        .RefProperty<ToggleGroup>("Group", &Toggle::SetGroup)
        .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("OnValueChanged", &Toggle::OnValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace quillon::platform
